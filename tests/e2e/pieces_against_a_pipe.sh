#!/usr/bin/env bash
# Logs of a few megabytes made at random (random_log.py), each read by vexil-render four ways:
# through a pipe, which is read line by line on one thread; as a file, read in pieces on the
# workers; and as a zstd copy in two frames and a gzip copy in two members, read in chunks.
# The summary, the messages (the file's name aside) and the PNG must be the same all four ways.
# Then the log is opened directly, as a file and through a pipe: the two must be the same too;
# and so must a command file that holds it as a data section and as embedded data.
#   pieces_against_a_pipe.sh BUILD_DIR FIXTURES_DIR
#   SEEDS="1 2 3"   the logs to make (more by hand: SEEDS="$(seq 1 500)")
set -u
render=$(cd "$1" && pwd)/vexil-render
[ -x "$render" ] || { echo "pieces_against_a_pipe: no $render"; exit 1; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export TZ=UTC QT_QPA_PLATFORM=offscreen
for tool in python3 zstd gzip; do
  command -v "$tool" >/dev/null || { echo "pieces_against_a_pipe: no $tool"; exit 1; }
done
seeds=${SEEDS:-1 2 3 4 5 6}
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() { echo "FAIL $*"; failed=1; }

# The names of the data and command files, made alike in what the program says.
names='s#/dev/stdin\|data\.txt\|data\.zst\|data\.gz#DATA#g; s#[a-z]*\.cmd#CMD#g'

# read_as HOW CMDFILE [STYLE]: the summary in HOW.json, the messages in HOW.err and the picture in
# HOW.png, with the names of the data and command files made alike.
read_as() {
  local how=$1 cmd=$2 style=$3
  if [ "$how" = pipe ]; then
    # A pipe on purpose: the file itself on standard input would be read in pieces.
    # shellcheck disable=SC2002
    cat data.txt | "$render" --style "$style" --summary "$cmd" pipe.png >pipe.raw.json 2>pipe.raw
  else
    "$render" --style "$style" --summary "$cmd" "$how.png" >"$how.raw.json" 2>"$how.raw"
  fi

  sed -e "$names" "$how.raw.json" >"$how.json"
  grep -v XDG_RUNTIME_DIR "$how.raw" | sed -e "$names" >"$how.err"
}

# two_parts TOOL: the data compressed by TOOL in two frames or members, cut at a byte of the
# seed's choice (in the middle of a line as often as not).
two_parts() {
  local size cut
  size=$(stat -c %s data.txt)
  cut=$(((seed * 7919 + 13) % (size + 1)))
  { head -c "$cut" data.txt | "$1" -q -c; tail -c +$((cut + 1)) data.txt | "$1" -q -c; }
}

checked=0
for seed in $seeds; do
  python3 "$here/random_log.py" "$seed" data.txt >plot.template || {
    fail "seed $seed: random_log.py failed"
    continue
  }
  style=classic
  ((seed % 3 == 0)) && style=readable
  sed -e 's#PATH#/dev/stdin#' plot.template >pipe.cmd
  sed -e 's#PATH#data.txt#' plot.template >file.cmd
  sed -e 's#PATH#data.zst#' plot.template >zst.cmd
  sed -e 's#PATH#data.gz#' plot.template >gz.cmd
  two_parts zstd >data.zst
  two_parts gzip >data.gz
  what="seed $seed ($(tr '\n' ' ' <plot.template)--style $style)"
  read_as pipe pipe.cmd "$style"
  grep -q '"totalPoints"' pipe.json || fail "$what: no summary through the pipe"
  for how in file zst gz; do
    read_as "$how" "$how.cmd" "$style"
    cmp -s pipe.json "$how.json" || fail "$what: the summary of the $how differs from the pipe's"
    diff -u pipe.err "$how.err" | head -n 20
    cmp -s pipe.err "$how.err" || fail "$what: the messages of the $how differ from the pipe's"
    cmp -s pipe.png "$how.png" || fail "$what: the picture of the $how differs from the pipe's"
  done
  # The data file opened directly, in place of a command file: after a header line it goes in
  # pieces too, the pipe line by line.
  # shellcheck disable=SC2002
  cat data.txt | "$render" --style "$style" --summary /dev/stdin direct-pipe.png \
    >direct-pipe.raw.json 2>direct-pipe.raw
  "$render" --style "$style" --summary data.txt direct-file.png >direct-file.raw.json 2>direct-file.raw
  for how in direct-pipe direct-file; do
    sed -e "$names" "$how.raw.json" >"$how.json"
    grep -v XDG_RUNTIME_DIR "$how.raw" | sed -e "$names" >"$how.err"
  done
  cmp -s direct-pipe.json direct-file.json || fail "$what: opened directly, the summaries differ"
  diff -u direct-pipe.err direct-file.err | head -n 20
  cmp -s direct-pipe.err direct-file.err || fail "$what: opened directly, the messages differ"
  cmp -s direct-pipe.png direct-file.png || fail "$what: opened directly, the pictures differ"
  # The log as a data section among commands, as embedded data and as a labelled block, in a
  # command file read as a file (its sections in pieces) and through a pipe (line by line). Lines that begin
  # with a letter would be commands here (a header among them): they are left out.
  grep -v -E '^[[:space:]]*[A-Za-z]' data.txt | grep -v -E '^[[:space:]]*(end|stop)' >section.txt
  {
    echo "title Sections"
    cat section.txt
    printf '\nend\nxgridlines 3\nplot embeded\n'
    cat section.txt
    printf '\nend\nplot :blk\n:blk\n'
    cat section.txt
    printf '\nend\ntitle After\n'
  } >sections.txt
  # shellcheck disable=SC2002
  cat sections.txt | "$render" --style "$style" --summary /dev/stdin sections-pipe.png \
    >sections-pipe.raw.json 2>sections-pipe.raw
  "$render" --style "$style" --summary sections.txt sections-file.png \
    >sections-file.raw.json 2>sections-file.raw
  for how in sections-pipe sections-file; do
    sed -e "$names; s#sections\.txt#DATA#g" "$how.raw.json" >"$how.json"
    grep -v XDG_RUNTIME_DIR "$how.raw" | sed -e "$names; s#sections\.txt#DATA#g" >"$how.err"
  done
  grep -q '"totalPoints"' sections-file.json || fail "$what: no summary of the sections"
  cmp -s sections-pipe.json sections-file.json || fail "$what: in sections, the summaries differ"
  diff -u sections-pipe.err sections-file.err | head -n 20
  cmp -s sections-pipe.err sections-file.err || fail "$what: in sections, the messages differ"
  cmp -s sections-pipe.png sections-file.png || fail "$what: in sections, the pictures differ"
  checked=$((checked + 1))
done

[ $failed -eq 0 ] && echo "$checked random logs read alike through a pipe, in pieces and in chunks, and in sections"
exit $failed
