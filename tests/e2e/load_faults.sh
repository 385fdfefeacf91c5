#!/usr/bin/env bash
# vexil-render on the command files of tests/fixtures/faults: each file read from disk, from
# standard input (/dev/stdin, redirected and through a pipe) and through a FIFO must give the
# same summary and the same messages (the file's name aside), and what each guards must hold.
#   load_faults.sh BUILD_DIR FIXTURES_DIR
set -u
render=$1/vexil-render
fixtures=$2/faults
export TZ=UTC QT_QPA_PLATFORM=offscreen
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$fixtures" || exit 1

fail() { echo "FAIL $*"; failed=1; }

# run NAME WAY: the summary in $work/NAME.WAY.json, the messages (file name as CMD) in .err.
run() {
  local name=$1 way=$2 out=$work/$1.$2
  case $way in
    file) "$render" --summary "$name.cmd" >"$out.json" 2>"$out.raw" ;;
    stdin) "$render" --summary /dev/stdin <"$name.cmd" >"$out.json" 2>"$out.raw" ;;
    pipe)
      # shellcheck disable=SC2002  # the cat is the point: the command file comes through a pipe
      cat "$name.cmd" | "$render" --summary /dev/stdin >"$out.json" 2>"$out.raw"
      ;;
    fifo)
      rm -f "$work/fifo" && mkfifo "$work/fifo"
      cat "$name.cmd" >"$work/fifo" &
      "$render" --summary "$work/fifo" >"$out.json" 2>"$out.raw"
      wait ;;
  esac
  grep -v XDG_RUNTIME_DIR "$out.raw" | sed -e "s#'$name.cmd'#'CMD'#g" -e "s#'/dev/stdin'#'CMD'#g" \
    -e "s#'$work/fifo'#'CMD'#g" >"$out.err"
}

# expect NAME FILE TEXT: the file of the disk run holds the text.
expect() {
  grep -qF -- "$3" "$work/$1.file.$2" || fail "$1: no '$3' in the $2"
}

# Regression: a command file read through a pipe lost everything after its first embedded or
# labelled block (the reader sought back on a stream).
for name in blocks values usage; do
  for way in file stdin pipe fifo; do run "$name" "$way"; done
  for way in stdin pipe fifo; do
    diff -u "$work/$name.file.json" "$work/$name.$way.json" >/dev/null ||
      fail "$name: the summary read by $way differs from the file's"
    diff -u "$work/$name.file.err" "$work/$name.$way.err" ||
      fail "$name: the messages read by $way differ from the file's"
  done
done

# blocks: every block loads (the +digit lines of a label too), every line counts.
expect blocks json '"objectCount": 4,'
expect blocks json '"totalPoints": 8,'
expect blocks json '"xGridLines": 3,'
expect blocks json '"yGridLines": 2,'
expect blocks err "parseLine() invalid color ( 99 ) must be 1-32!"
expect blocks err "File: 'CMD'  Line 21"
expect blocks err "parseLine() unknown command ( frob ) file: 'CMD'  line 22!"

# values: a date field that does not fit is an invalid date; a bare plot is reported and
# reading goes on; an object without points adds none to the total.
expect values err "Invalid Date range:  4294967297/01/2000"
expect values err "parseLine() Missing filename ; line is empty!"
expect values err "File: 'CMD'  Line 7"
expect values json '"objectCount": 2,'
expect values json '"totalPoints": 1,'
expect values json '"xGridLines": 4,'

# Regression: with --summary, `usage` wrote the manual ahead of the JSON on standard output.
[ "$(head -c 1 "$work/usage.file.json")" = "{" ] || fail "usage: standard output is not the JSON"
grep -q 'Usage: vexil' "$work/usage.file.json" && fail "usage: the manual is on standard output"
expect usage raw "Usage: vexil"

# Data from standard input load as the same data from a file.
"$render" --summary stdin_data.cmd <data.dat >"$work/stdin_data.json" 2>/dev/null
"$render" --summary file_data.cmd >"$work/file_data.json" 2>/dev/null
diff -u "$work/file_data.json" "$work/stdin_data.json" || fail "plot /dev/stdin differs from the file"

# Regression: an endless line (plot /dev/zero) grew the line buffer without limit. It is
# reported once and skipped with memory bounded while the program reads on; the same
# holds for an endless command file, which a stream's copy keeps bounded too.
# The program never ends by itself: it is stopped once the message is out (the buffer has then
# grown as far as it will) or after a generous limit.
for source in zero.cmd /dev/zero; do
  : >"$work/zero.err"
  /usr/bin/time -f %M -o "$work/zero.rss" "$render" --summary "$source" \
    >/dev/null 2>"$work/zero.err" &
  timer=$!
  for _ in $(seq 600); do
    grep -qF "bytes skipped." "$work/zero.err" && break
    sleep 0.2
  done
  kill $(pgrep -P "$timer") 2>/dev/null
  wait "$timer"
  rss=$(tail -n 1 "$work/zero.rss")
  if ! [ "$rss" -lt 200000 ] 2>/dev/null; then fail "$source: peak memory ${rss} KiB"; fi
  grep -qF "Line longer than 67108864 bytes skipped." "$work/zero.err" ||
    fail "$source: the over-long line is not reported"
  grep -qF "File: '/dev/zero'  Line 1" "$work/zero.err" ||
    fail "$source: the message does not name the file and line"
done

# Regression: a FIFO that no program writes, as the command file or as a data file, hung the
# load for ever (open() of a FIFO waits for a writer). The load now gives up after a bounded
# wait with a message naming the file; `timeout` stops the old fault.
rm -f "$work/fifo" && mkfifo "$work/fifo"
printf 'plot %s\n' "$work/fifo" >"$work/nowriter.cmd"
for source in "$work/fifo" "$work/nowriter.cmd"; do
  timeout 60 "$render" --summary "$source" >"$work/nowriter.json" 2>"$work/nowriter.err"
  [ $? -ne 124 ] || fail "$source: still waiting for a writer after 60 seconds"
  grep -qF "'$work/fifo'" "$work/nowriter.err" || fail "$source: the message does not name the FIFO"
  grep -qF "No program opened it for writing within 5 seconds." "$work/nowriter.err" ||
    fail "$source: the message does not say why"
done
grep -qF 'nowriter.cmd",' "$work/nowriter.json" || fail "no summary after the FIFO"

[ $failed -eq 0 ] && echo "all load faults stay mended"
exit $failed
