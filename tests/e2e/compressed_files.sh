#!/usr/bin/env bash
# vexil-render on compressed command and data files, made at test time from the text fixtures
# with the zstd and gzip tools: each must give the summary and the messages of its text (the
# file's name aside); a damaged one is read up to its damage and says so.
#   compressed_files.sh BUILD_DIR FIXTURES_DIR
set -u
render=$1/vexil-render
fixtures=$2
export TZ=UTC QT_QPA_PLATFORM=offscreen
for tool in zstd gzip; do
  command -v "$tool" >/dev/null || { echo "compressed_files: no $tool"; exit 1; }
done
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() { echo "FAIL $*"; failed=1; }

# summary FILE OUT: the summary in OUT.json, the messages in OUT.err, the file named NAME.
summary() {
  "$render" --summary "$1" >"$2.raw.json" 2>"$2.raw"
  sed -e "s#$1#NAME#g" "$2.raw.json" >"$2.json"
  grep -v XDG_RUNTIME_DIR "$2.raw" | sed -e "s#$1#NAME#g" >"$2.err"
}

# same TEXT COMPRESSED WHAT: the two read alike.
same() {
  summary "$1" text
  summary "$2" packed
  diff -u text.json packed.json >/dev/null || fail "$3: the summary differs from its text's"
  diff -u text.err packed.err || fail "$3: the messages differ from its text's"
}

# Command files with labels, embedded data and errors in them, compressed whole.
for cmd in "$fixtures/faults/blocks.cmd" "$fixtures/faults/values.cmd" \
  "$fixtures/e2e/labels_and_errors.cmd"; do
  name=$(basename "$cmd" .cmd)
  cp "$cmd" "$name.cmd"
  zstd -q -c "$name.cmd" >"$name.cmd.zst"
  gzip -c "$name.cmd" >"$name.cmd.gz"
  same "$name.cmd" "$name.cmd.zst" "$name (zstd)"
  same "$name.cmd" "$name.cmd.gz" "$name (gzip)"
done

# A data file compressed under a plain name, plotted by a command file; the same data file
# opened directly; gzip members and zstd frames one after another.
mkdir text packed
cp "$fixtures/faults/data.dat" text/data.dat
cp "$fixtures/faults/file_data.cmd" text/plot.cmd
cp text/plot.cmd packed/plot.cmd
for packing in zstd gzip; do
  $packing -q -c text/data.dat >packed/data.dat
  (cd text && summary plot.cmd ../text)
  (cd packed && summary plot.cmd ../packed)
  diff -u text.json packed.json >/dev/null || fail "plot of a $packing data file differs"
  diff -u text.err packed.err || fail "plot of a $packing data file: other messages"
done
seq 1 5000 | awk '{ print $1, $1 * 2 }' >log.csv
{ head -n 2500 log.csv | gzip -c; tail -n +2501 log.csv | gzip -c; } >log.csv.gz
{ head -n 2500 log.csv | zstd -q -c; tail -n +2501 log.csv | zstd -q -c; } >log.csv.zst
same log.csv log.csv.gz "a gzip data file opened directly, in two members"
same log.csv log.csv.zst "a zstd data file opened directly, in two frames"
grep -qF '"totalPoints": 5000,' packed.json || fail "the two frames did not give 5000 points"

# Text named as compressed is text.
cp log.csv text.gz
summary text.gz named
grep -qF '"totalPoints": 5000,' named.json || fail "text named .gz is not read as text"

# Cut short: the lines before are kept, and the message names the file.
seq 1 300000 | awk '{ print $1, $1 * 2 }' | gzip -c >whole.gz
head -c $(($(stat -c %s whole.gz) / 2)) whole.gz >cut.gz
"$render" --summary cut.gz >cut.json 2>cut.err
grep -qF "Compressed file cut short: its text ends after this line (the lines before are kept)." \
  cut.err || fail "a file cut short is not told"
grep -qF "File: 'cut.gz'  Line " cut.err || fail "the message does not name the file cut short"
grep -qE '"totalPoints": [1-9][0-9]{4,5},' cut.json || fail "the lines before the cut are lost"

[ $failed -eq 0 ] && echo "compressed files read as their text"
exit $failed
