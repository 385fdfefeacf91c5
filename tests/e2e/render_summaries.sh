#!/usr/bin/env bash
# vexil-render --summary on every command or data file of tests/fixtures/e2e, compared with the
# summary kept beside it (NAME.json) and, where one is kept, the messages (NAME.err).
#   render_summaries.sh BUILD_DIR FIXTURES_DIR        (UPDATE=1 rewrites the kept files)
set -u
build=$1
fixtures=$2/e2e
export TZ=UTC QT_QPA_PLATFORM=offscreen
failed=0
errfile=$(mktemp)
trap 'rm -f "$errfile"' EXIT
cd "$fixtures" || exit 1
for input in *.cmd plain_data.dat header_data.dat; do
  name=${input%.*}
  out=$("$build/vexil-render" --summary "$input" 2>"$errfile")
  status=$?
  err=$(grep -v 'XDG_RUNTIME_DIR' "$errfile")
  if [ "${UPDATE:-0}" = 1 ]; then
    printf '%s\n' "$out" > "$name.json"
    printf '%s\n' "$err" > "$name.err"
    continue
  fi
  if [ $status -ne 0 ]; then
    echo "FAIL $input: exit status $status"; failed=1; continue
  fi
  if ! diff -u "$name.json" <(printf '%s\n' "$out"); then
    echo "FAIL $input: summary differs"; failed=1
  fi
  if [ -f "$name.err" ] && ! diff -u "$name.err" <(printf '%s\n' "$err"); then
    echo "FAIL $input: messages differ"; failed=1
  fi
done
[ $failed -eq 0 ] && echo "all summaries as kept"
exit $failed
