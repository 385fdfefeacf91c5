#!/usr/bin/env bash
# Hostile whole files through vexil-render: each must end, within its time limit, with a
# clear message or a plot of what could be read; never a crash, a hang or memory without
# bound. The big inputs are made here, in a temporary folder.
#   hostile_files.sh BUILD_DIR FIXTURES_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
export TZ=UTC QT_QPA_PLATFORM=offscreen
work=$(mktemp -d "${TMPDIR:-/tmp}/vexil-hostile.XXXXXX")
render_pid=
cleanup() {
  [ -n "$render_pid" ] && kill -KILL "$render_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1

MEMORY_KB=$((2 * 1024 * 1024))  # no case may need more than this (resident)
passes=0 failures=0

# render LIMIT_SECONDS FILE...: runs vexil-render --summary with a time limit and an address
# space limit (a runaway reader then fails instead of taking the machine), recording the
# exit status, the peak resident memory and the output.
render() {
  local seconds=$1
  shift
  (
    ulimit -v $((8 * 1024 * 1024))
    exec /usr/bin/time -f '%M' -o "$work/peak" timeout -s KILL "$seconds" \
      "$build/vexil-render" --summary "$@" >"$work/out" 2>"$work/err"
  )
  status=$?
  peak=$(tail -n1 "$work/peak" 2>/dev/null)
  [[ $peak =~ ^[0-9]+$ ]] || peak=0
}

summary_field() { sed -n "s/.*\"$1\": \\([0-9-]*\\).*/\\1/p" "$work/out" | head -n1; }

# The common verdict: ended by itself (not killed, not crashed), summary written, memory
# within bounds. Prints why not.
ended_well() {
  if [ "$status" -eq 137 ] || [ "$status" -eq 124 ]; then
    echo "did not end within its time limit"
    return 1
  fi
  if [ "$status" -ge 128 ]; then
    echo "crashed (status $status): $(tail -n5 "$work/err")"
    return 1
  fi
  if [ "$status" -ne 0 ]; then
    echo "exit status $status: $(tail -n5 "$work/err")"
    return 1
  fi
  if ! grep -q '"totalPoints"' "$work/out"; then
    echo "no summary written"
    return 1
  fi
  if [ "${peak:-0}" -gt "$MEMORY_KB" ]; then
    echo "peak resident memory ${peak} kB"
    return 1
  fi
}

# check NAME CONDITION...: one row's verdict.
check() {
  local name=$1 why
  shift
  if why=$(ended_well) && why=$("$@"); then
    passes=$((passes + 1))
    echo "ok: $name${peak:+ (peak ${peak} kB)}"
  else
    failures=$((failures + 1))
    echo "FAILED: $name: $why"
  fi
}

points_are() {
  local n
  n=$(summary_field totalPoints)
  [ "$n" = "$1" ] || echo "totalPoints $n, expected $1"
}
points_at_least() {
  local n
  n=$(summary_field totalPoints)
  [ "${n:-0}" -ge "$1" ] || echo "totalPoints $n, expected at least $1"
}
says() { grep -qF -- "$1" "$work/err" || echo "no message '$1'; messages: $(head -c 300 "$work/err")"; }

# --- binary junk, as a command file and as a data file ---------------------------------------
head -c 2000000 /dev/urandom >junk.bin
printf 'plot junk.bin\n' >junk_data.cmd
render 60 junk.bin
check "binary junk as a command file" true
render 60 junk_data.cmd
check "binary junk as a data file" true
[ "$failures" -eq 0 ] || cp junk.bin "$build/hostile-junk.bin"  # kept to replay a failure

# --- NUL bytes inside lines: the lines around them still plot ---------------------------------
printf '1 1\n2 \0002\n3 3\n\000\n4 4\n' >nul.dat
printf 'plot nul.dat\n' >nul.cmd
render 30 nul.cmd
check "NUL bytes in a data file" points_at_least 3
printf 'plot embeded\n1 1\n\0002 2\n3 3\nend\nti\000tle x\n' >nul_embedded.cmd
render 30 nul_embedded.cmd
check "NUL bytes in a command file" points_at_least 2

# --- one line of 200 MB, as data and as a command --------------------------------------------
{
  printf '1 1\n'
  head -c 200000000 /dev/zero | tr '\0' '7'
  printf ' 5\n2 2\n'
} >long_line.dat
printf 'plot long_line.dat\n' >long_line.cmd
render 120 long_line.cmd
check "a data line of 200 MB" points_at_least 2
{
  printf 'title '
  head -c 200000000 /dev/zero | tr '\0' 'a'
  printf '\nplot embeded\n1 1\n2 2\nend\n'
} >long_command.cmd
render 120 long_command.cmd
check "a command line of 200 MB" points_are 2
rm -f long_line.dat long_command.cmd

# --- a million labels: the one plotted is found after all the others -------------------------
awk 'BEGIN {
  print "plot :wanted"
  for (i = 0; i < 1000000; i++) printf ":label%d\n%d 1\nend\n", i, i
  print ":wanted"; print "1 1"; print "2 2"; print "end"
}' >labels.cmd
render 120 labels.cmd
check "a million labels" points_are 2
rm -f labels.cmd

# --- a FIFO as a data file, fed by a writer that then closes it -----------------------------
mkfifo -m 600 fifo.dat
printf 'plot fifo.dat\n' >fifo.cmd
(printf '1 1\n2 2\n3 3\n' >fifo.dat) &
writer=$!
render 30 fifo.cmd
kill -KILL "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
check "a FIFO as a data file, fed and closed by a writer" points_are 3

# --- a file that shrinks while it is read ----------------------------------------------------
# The reader is stopped while it is inside the file, the file is cut to half of where the
# reader stands, and the reader goes on: it must plot what it read and end. The watch uses
# shell builtins only, so it looks often enough to see a read of this size in progress. A file
# this large is read in pieces at offsets, which leave the file's position at 0: there, the
# bytes the program has read (rchar) tell how far it has got, and once they pass half of the
# file the reader counts as standing at its middle.
seq 1 6000000 | awk '{ print $1, $1 % 100 }' >shrinking.dat
shrinking_size=$(stat -c %s shrinking.dat)
printf 'plot shrinking.dat\n' >shrinking.cmd
"$build/vexil-render" --summary shrinking.cmd >"$work/out" 2>"$work/err" &
render_pid=$!
caught=
deadline=$((SECONDS + 120))
while [ -z "$caught" ] && kill -0 "$render_pid" 2>/dev/null; do
  for fd in /proc/"$render_pid"/fd/*; do
    [ "$fd" -ef shrinking.dat ] || continue
    pos=0
    while read -r key value; do [ "$key" = pos: ] && pos=$value; done \
      <"/proc/$render_pid/fdinfo/${fd##*/}" 2>/dev/null
    if [ "$pos" -eq 0 ]; then
      read_bytes=0
      while read -r key value; do [ "$key" = rchar: ] && read_bytes=$value; done \
        <"/proc/$render_pid/io" 2>/dev/null
      [ "$read_bytes" -gt $((shrinking_size / 2)) ] && pos=$((shrinking_size / 2))
    fi
    if [ "$pos" -gt 0 ] && kill -STOP "$render_pid"; then
      truncate -s $((pos / 2)) shrinking.dat
      kill -CONT "$render_pid"
      caught=$pos
    fi
  done
done
while kill -0 "$render_pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
kill -KILL "$render_pid" 2>/dev/null
wait "$render_pid"
status=$? peak='' render_pid=
if [ -z "$caught" ]; then
  failures=$((failures + 1))
  echo "FAILED: a file that shrinks while it is read: the read was never seen in progress"
else
  check "a file that shrinks while it is read (cut to half of where the read stood)" \
    points_at_least 1
fi
rm -f shrinking.dat

# A command file and pictures named by bytes that are not UTF-8 ("caf\xE9" in Latin-1): the
# file is read, and each picture is written under its very bytes (Qt, given the name as text,
# wrote it under another name, with U+FFFD for the byte).
latin1=$(printf 'caf\351')
printf 'plot embeded\n1 1\n2 2\nend\n' >"$latin1.cmd"
for ext in png svg pdf; do
  rm -f "$latin1.$ext"
  if "$build/vexil-render" "$latin1.cmd" "$latin1.$ext" 2>/dev/null && [ -s "$latin1.$ext" ] &&
    [ "$(find . -maxdepth 1 -name "caf*.$ext" | wc -l)" -eq 1 ]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAILED: a $ext picture of a command file named in Latin-1, under its Latin-1 name"
  fi
done
rm -f "$latin1".*

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
