#!/usr/bin/env bash
# shellcheck disable=SC2016  # the rows are shell text run by run_case: their $ expand then
# The files behind the window: reloads set off by changes of the data file (the view kept, a
# growing log followed at its end), File > Export View, and File > Recent Files across a
# restart. The view is observed through a mark: M and a key keeps it, File Exit writes it to
# the state file. Loads that never end (a link to /dev/zero, a FIFO still written) are ended
# by Escape, the close button or SIGTERM. Dropping files is checked by run_drop.sh.
# Usage: run_live.sh BUILD_DIR SOURCE_DIR
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
desktop_begin "$1" "$2"
need_tools compare identify
[ -x "$BUILD/vexil-render" ] || fail "no program at $BUILD/vexil-render"

# shellcheck disable=SC2034  # read by the rows
V='vexil  Version 1.21'

# view_is_full KEY CMDFILE: mark KEY holds the full view of the data of CMDFILE as they are
# now (the extents vexil-render reports), on both axes.
view_is_full() {
  local e
  e=$(cd "$WORK/files" && "$BUILD/vexil-render" --summary "$2" |
    sed -n 's/.*"extents": {"xFrom": \([^,]*\), "xTo": \([^,]*\), "yFrom": \([^,]*\), "yTo": \([^,}]*\)}.*/\1 \2 \3 \4/p')
  [ -n "$e" ] || fail "vexil-render gave no extents for $2"
  mark_is "$1" "$e" 0.00001
}

run_case "a data file rewritten while shown zoomed reloads and keeps the zoom" '
  use_files live.cmd live.dat
  start_vexil live.cmd
  caption_is "$V  live.cmd  ( 101 total points )"
  keys Insert Insert; keys m b
  seq 0 200 | awk "{print \$1, \$1 % 7}" >"$WORK/files/live.dat.new"
  mv "$WORK/files/live.dat.new" "$WORK/files/live.dat"  # an editor saves by renaming
  caption_is "$V  live.cmd  ( 201 total points )"
  keys m a; exit_by_menu
  same_view A B'

run_case "an appended log shown at its end is followed at its end" '
  use_files live.cmd live.dat
  start_vexil live.cmd
  caption_is "$V  live.cmd  ( 101 total points )"
  keys Insert Insert ctrl+Right ctrl+Right ctrl+Right; keys m b
  seq 101 150 | awk "{print \$1, \$1 % 7}" >>"$WORK/files/live.dat"
  caption_is "$V  live.cmd  ( 151 total points )"
  keys m a; exit_by_menu
  view_follows_end A B live.cmd'

# The full view cut off points appended below or above the data: x followed, y stayed.
run_case "the full view of a followed log stays the full view, points below and above included" '
  use_files live.cmd live.dat
  start_vexil live.cmd
  caption_is "$V  live.cmd  ( 101 total points )"
  printf "101 -40\n102 60\n" >>"$WORK/files/live.dat"
  caption_is "$V  live.cmd  ( 103 total points )"
  keys m a; exit_by_menu
  view_is_full A live.cmd'

# A log changed in place (the same file) where the take-up does not sample it, then grown,
# was shown as an append: the old lines stayed as they were until F5. Line 10000 becomes a
# comment: a whole read has one point fewer than the stale take-up.
run_case "a log changed in place before its end while followed ends as a whole read shows it" '
  use_files live.cmd
  awk "BEGIN {for (i = 0; i < 30000; i++) printf \"%07d %07d\\n\", i, i % 1000}" \
    >"$WORK/files/live.dat"
  start_vexil live.cmd
  caption_is "$V  live.cmd  ( 30000 total points )"
  printf "#" | dd of="$WORK/files/live.dat" bs=1 seek=160000 conv=notrunc status=none
  printf "0030000 0000999\n0030001 0000999\n" >>"$WORK/files/live.dat"
  caption_is "$V  live.cmd  ( 30001 total points )"
  keys m a; exit_by_menu
  view_is_full A live.cmd'

# The writer cuts its output anywhere, in the middle of lines too, as a program writing in
# blocks does; the reloads between its writes read only what is new, and a line caught half
# written is read again once it is whole. Every line must be there at the end, as one point.
run_case "a log written in pieces while followed: every line is there, the view at its end" '
  use_files live.cmd live.dat
  start_vexil live.cmd
  caption_is "$V  live.cmd  ( 101 total points )"
  keys Insert Insert ctrl+Right ctrl+Right ctrl+Right; keys m b
  seq 101 2100 | awk "{printf \"%d %d.%d\\n\", \$1, \$1 % 7, \$1 % 10}" >"$WORK/more"
  size=$(stat -c %s "$WORK/more")
  # Block k of 997 bytes at a time, by one process (a pipe of tail into head could end on
  # SIGPIPE); the sleep is the writer pacing itself, not a wait.
  for ((k = 0; k * 997 < size; k++)); do
    dd if="$WORK/more" of="$WORK/files/live.dat" bs=997 skip=$k count=1 oflag=append \
      conv=notrunc status=none
    sleep 0.1
  done
  caption_is "$V  live.cmd  ( 2101 total points )"
  keys m a; exit_by_menu
  view_follows_end A B live.cmd'

# Regression: the options given with the file on the command line were lost at every reload:
# a log opened with -s line -c 2:1 came back as dots on columns 1:2 at its first growth and at
# F5. Both must draw what a fresh start with the same options on the grown file draws.
run_case "-s and -c of the command line hold through a live reload and through F5" '
  seq 0 150 | awk "{print \$1 % 7, \$1}" >"$WORK/files/opts.dat"
  start_vexil -s line -c 2:1 opts.dat
  caption_is "$V  opts.dat  ( 151 total points )"
  wait_for "the plot did not settle" screen_settles
  save_plot "$WORK/fresh.png"
  exit_by_menu
  seq 0 100 | awk "{print \$1 % 7, \$1}" >"$WORK/files/opts.dat"
  start_vexil -s line -c 2:1 opts.dat
  caption_is "$V  opts.dat  ( 101 total points )"
  seq 101 150 | awk "{print \$1 % 7, \$1}" >>"$WORK/files/opts.dat"
  caption_is "$V  opts.dat  ( 151 total points )"
  wait_for "after the live reload the plot differs from a fresh start" plot_is "$WORK/fresh.png"
  # The menu opens only once the reload that F5 runs, in the same handler, is done.
  keys F5; keys alt+f; menu_opens; keys Escape; menu_closes
  wait_for "after F5 the plot differs from a fresh start" plot_is "$WORK/fresh.png"'

# Regression: a command file piped in was read again at its end by F5, which emptied the plot.
run_case "a command file piped in keeps its plot through F5" '
  STDIN_FROM=<(printf "title Piped\nplot embeded\n1 1\n2 4\n3 9\nend\n") start_vexil /dev/stdin
  caption_is "$V  Piped  ( 3 total points )"
  # The menu opens only once the reload that F5 runs, in the same handler, is done.
  keys F5; keys alt+f; menu_opens; keys Escape; menu_closes
  caption_is "$V  Piped  ( 3 total points )"'

# Regression: data piped in (`plot /dev/stdin`) was read again at its end by the reloads, which
# dropped it; the data file beside it is still followed.
run_case "data piped in stays through the reloads while the data file beside it grows" '
  seq 1 5 | awk "{print \$1, \$1 % 7}" >"$WORK/files/grow.dat"
  printf "plot /dev/stdin\nplot grow.dat\n" >"$WORK/files/both.cmd"
  STDIN_FROM=<(seq 1 7 | awk "{print \$1, \$1 % 3}") start_vexil both.cmd
  caption_is "$V  both.cmd  ( 12 total points )"
  seq 6 8 | awk "{print \$1, \$1 % 7}" >>"$WORK/files/grow.dat"
  caption_is "$V  both.cmd  ( 15 total points )"
  keys F5; keys alt+f; menu_opens; keys Escape; menu_closes
  caption_is "$V  both.cmd  ( 15 total points )"'

run_case "File Export View writes the PNG that vexil-render writes at the same size" '
  use_files corners.cmd
  start_vexil corners.cmd
  keys alt+f; menu_opens; keys e
  dialog_opens "Export View"
  keys ctrl+a; type_text "$WORK/files/view.png"; keys Return
  wait_for "no exported picture" test -s "$WORK/files/view.png"
  size=$(identify -format %wx%h "$WORK/files/view.png")
  (cd "$WORK/files" && "$BUILD/vexil-render" --size "$size" corners.cmd ref.png)
  same_picture "$WORK/files/view.png" "$WORK/files/ref.png"'

run_case "Recent Files offers the file of the run before after a restart" '
  use_files corners.cmd red_only.cmd
  start_vexil corners.cmd
  exit_by_menu
  start_vexil red_only.cmd
  caption_is "$V  Red only  ( 3 total points )"
  keys alt+f; menu_opens; keys f 2
  caption_is "$V  Corners  ( 4 total points )"'

# The data file is a symbolic link that a writer points at a newer file, as `ln -sfn` does
# (a new link renamed over the old one): the file it names now is read and then followed.
run_case "a data file behind a link re-pointed with ln -sfn is followed to its new file" '
  use_files live.cmd live.dat
  mv "$WORK/files/live.dat" "$WORK/files/first.dat"
  ln -s first.dat "$WORK/files/live.dat"
  start_vexil live.cmd
  caption_is "$V  live.cmd  ( 101 total points )"
  seq 0 150 | awk "{print \$1, \$1 % 7}" >"$WORK/files/second.dat"
  ln -sfn second.dat "$WORK/files/live.dat"
  caption_is "$V  live.cmd  ( 151 total points )"
  seq 151 160 | awk "{print \$1, \$1 % 7}" >>"$WORK/files/second.dat"
  caption_is "$V  live.cmd  ( 161 total points )"'

# A program that writes its log into a folder of its own removes the folder and makes it
# again at each run. Nothing else watched sits in the folder above it.
run_case "a data file whose folder is removed and made again is followed" '
  mkdir -p "$WORK/files/runs/logs"
  seq 0 100 | awk "{print \$1, \$1 % 7}" >"$WORK/files/runs/logs/live.dat"
  echo "plot runs/logs/live.dat line x0000FF" >"$WORK/files/runs.cmd"
  start_vexil runs.cmd
  caption_is "$V  runs.cmd  ( 101 total points )"
  rm -r "$WORK/files/runs/logs"
  sleep 1.5  # the folder stays away a while, as between two runs of the writer
  mkdir "$WORK/files/runs/logs"
  seq 0 150 | awk "{print \$1, \$1 % 7}" >"$WORK/files/runs/logs/live.dat"
  caption_is "$V  runs.cmd  ( 151 total points )"
  seq 151 160 | awk "{print \$1, \$1 % 7}" >>"$WORK/files/runs/logs/live.dat"
  caption_is "$V  runs.cmd  ( 161 total points )"'

# A load that never ends: a data file that is a link to /dev/zero. The program has the device
# open while it reads it; a stop or a signal must end the read, not wait for it.
# Whether the program has a file open whose path matches the pattern.
has_open() {
  local fd
  for fd in "/proc/$VEXIL_PID/fd/"*; do
    # shellcheck disable=SC2053  # $1 is a pattern
    [[ $(readlink "$fd" 2>/dev/null) == $1 ]] && return 0
  done
  return 1
}
reading_dev_zero() { has_open /dev/zero; }

# Regression: the load of a link to /dev/zero could not be ended; SIGTERM waited for it.
run_case "SIGTERM during the endless load of a link to /dev/zero ends the program and keeps the views" '
  echo "plot zero.dat line x0000FF" >"$WORK/files/zero.cmd"
  ln -s /dev/zero "$WORK/files/zero.dat"
  launch zero.cmd
  wait_for "vexil never opened /dev/zero" reading_dev_zero
  kill -TERM "$VEXIL_PID"
  WAIT_SECONDS=5 state_file_written'

# Regression: a signal that came as a box of the start-up load was being shown left the
# program waiting for that box for good (the endless load above, which ends in the box of
# its over-long line, failed so on a busy machine).
run_case "SIGTERM while a box of the start-up load waits for OK closes it and keeps the views" '
  printf "no_such_command\nplot zero.dat line x0000FF\n" >"$WORK/files/box.cmd"
  ln -s /dev/zero "$WORK/files/zero.dat"
  launch box.cmd
  wait_for "no box of the start-up load appeared" find_any_window
  kill -TERM "$VEXIL_PID"
  WAIT_SECONDS=5 state_file_written'

# Regression: a followed file replaced by a link to /dev/zero froze the window for good.
run_case "a followed data file replaced by a link to /dev/zero: Escape stops the load, SIGTERM then ends" '
  use_files live.cmd live.dat
  start_vexil live.cmd
  caption_is "$V  live.cmd  ( 101 total points )"
  ln -sfn /dev/zero "$WORK/files/live.dat"
  wait_for "the followed link to /dev/zero was never read" reading_dev_zero
  keys Escape
  WAIT_SECONDS=5 wait_for "Escape did not stop the load" not reading_dev_zero
  kill -0 "$VEXIL_PID"
  caption_is "$V  live.cmd  "  # the file now holds no points: the caption names none
  kill -TERM "$VEXIL_PID"
  WAIT_SECONDS=5 state_file_written'

# The close button during the endless load closes the window, writing the state file.
run_case "the close button during the endless load of a followed link to /dev/zero closes" '
  use_files live.cmd live.dat
  start_vexil live.cmd
  caption_is "$V  live.cmd  ( 101 total points )"
  ln -sfn /dev/zero "$WORK/files/live.dat"
  wait_for "the followed link to /dev/zero was never read" reading_dev_zero
  wmctrl -i -c "$VEXIL_WID"
  WAIT_SECONDS=5 state_file_written'

# Regression: a close while a FIFO's writer was still writing waited for the writer to end.
reading_fifo() { has_open '*/fifo.dat'; }
run_case "SIGTERM while a FIFO writer is still writing ends the program and keeps the views" '
  mkfifo "$WORK/files/fifo.dat"
  echo "plot fifo.dat line x0000FF" >"$WORK/files/fifo.cmd"
  (while echo "1 2"; do sleep 0.1; done >"$WORK/files/fifo.dat") 2>/dev/null &
  track_pid $!
  launch fifo.cmd
  wait_for "vexil never opened the FIFO" reading_fifo
  kill -TERM "$VEXIL_PID"
  WAIT_SECONDS=5 state_file_written'

# held_writer PART...: a writer that stays open, as `tail -f log |` does. It writes its first
# part, then part N once the file files/partN exists, then keeps the stream open until
# files/close exists (half a minute at most, so a failed row leaves nothing behind).
held_writer() {
  local i=0 part n
  for part in "$@"; do
    if ((i > 0)); then
      n=0
      until [ -e "$WORK/files/part$i" ] || ((n++ >= 300)); do sleep 0.1; done
    fi
    printf '%b' "$part"
    i=$((i + 1))
  done
  n=0
  until [ -e "$WORK/files/close" ] || ((n++ >= 300)); do sleep 0.1; done
}

# Regression: a stream that stayed open (`tail -f log | vexil -`) showed no window, ever. The
# line caught half written waits for its end; the full view follows the points that come.
run_case "a stream that stays open: the window within five seconds, then its points as they arrive" '
  STDIN_FROM=<(held_writer "1 1\n2 4\n" "3 9\n4 1" "6\n") WAIT_SECONDS=5 start_vexil -- -
  caption_is "$V  -  ( 2 total points )"
  touch "$WORK/files/part1"
  caption_is "$V  -  ( 3 total points )"
  touch "$WORK/files/part2"
  caption_is "$V  -  ( 4 total points )"
  keys m a
  printf "1 1\n2 4\n3 9\n4 16\n" >"$WORK/files/whole.dat"
  exit_by_menu
  view_is_full A whole.dat'

run_case "a command stream that stays open goes on with the lines that come, F5 included" '
  STDIN_FROM=<(held_writer "title Live\n1 1\n2 4\n" "3 9\nend\nplot embeded\n1 5\n" "2 6\nend\n") \
    WAIT_SECONDS=5 start_vexil -- -
  caption_is "$V  Live  ( 2 total points )"
  touch "$WORK/files/part1"
  caption_is "$V  Live  ( 4 total points )"
  touch "$WORK/files/part2"
  caption_is "$V  Live  ( 5 total points )"
  keys F5; keys alt+f; menu_opens; keys Escape; menu_closes
  caption_is "$V  Live  ( 5 total points )"
  touch "$WORK/files/close"
  exit_by_menu'

run_case "a FIFO that stays open in a command file is taken up beside a growing data file; SIGTERM ends" '
  mkfifo "$WORK/files/feed"
  seq 1 5 | awk "{print \$1, \$1 % 7}" >"$WORK/files/grow.dat"
  printf "plot feed\nplot grow.dat\n" >"$WORK/files/both.cmd"
  (held_writer "1 1\n2 2\n" "3 3\n" >"$WORK/files/feed") &
  track_pid $!
  WAIT_SECONDS=5 start_vexil both.cmd
  caption_is "$V  both.cmd  ( 7 total points )"
  touch "$WORK/files/part1"
  caption_is "$V  both.cmd  ( 8 total points )"
  seq 6 8 | awk "{print \$1, \$1 % 7}" >>"$WORK/files/grow.dat"
  caption_is "$V  both.cmd  ( 11 total points )"
  kill -TERM "$VEXIL_PID"
  WAIT_SECONDS=5 state_file_written'

run_case "Follow File Changes off holds the take-ups of an open stream; on again takes up what waited" '
  STDIN_FROM=<(held_writer "1 1\n" "2 2\n") WAIT_SECONDS=5 start_vexil -- -
  caption_is "$V  -  ( 1 total points )"
  keys alt+v; menu_opens; keys f; menu_closes
  touch "$WORK/files/part1"
  sleep 2  # a take-up would come within a second: none may
  caption_is "$V  -  ( 1 total points )"
  keys alt+v; menu_opens; keys f; menu_closes
  caption_is "$V  -  ( 2 total points )"
  touch "$WORK/files/close"
  exit_by_menu'

desktop_summary
