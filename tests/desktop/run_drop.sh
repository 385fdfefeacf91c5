#!/usr/bin/env bash
# shellcheck disable=SC2016  # the rows are shell text run by run_case: their $ expand then
# Files dropped on the window, dragged there with real button and pointer events from the test
# drag source (X input tools cannot drag files). The status-bar note on several files dropped
# cannot be read from outside: tests/gui/tst_live_files checks it.
# Usage: run_drop.sh BUILD_DIR SOURCE_DIR
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
desktop_begin "$1" "$2"

# shellcheck disable=SC2034  # read by the rows
V='vexil  Version 1.21'

run_case "a command file dropped on the plot is loaded as Open File loads it" '
  use_files corners.cmd red_only.cmd
  start_vexil corners.cmd
  caption_is "$V  Corners  ( 4 total points )"
  start_drag_source red_only.cmd
  drop_on_plot
  caption_is "$V  Red only  ( 3 total points )"
  shows FF0000 all; shows_none 00FF00 all'

run_case "a data file dropped on the plot is loaded as Open File loads a data file" '
  use_files corners.cmd grow.dat
  start_vexil corners.cmd
  caption_is "$V  Corners  ( 4 total points )"
  start_drag_source grow.dat
  drop_on_plot
  caption_is "$V  $WORK/files/grow.dat  ( 2 total points )"
  shows_none 00FF00 all'

# The data file comes first: the program takes the first file, not the command file.
run_case "two files dropped: the first is loaded" '
  use_files corners.cmd grow.dat red_only.cmd
  start_vexil corners.cmd
  caption_is "$V  Corners  ( 4 total points )"
  start_drag_source grow.dat red_only.cmd
  drop_on_plot
  caption_is "$V  $WORK/files/grow.dat  ( 2 total points )"
  shows_none 00FF00 all; shows_none FF0000 all'

# Regression: a file whose name is not UTF-8 (here "caf\xE9.cmd", Latin-1) came out of the drop
# with U+FFFD for the byte, and could not be opened.
run_case "a command file named in Latin-1 dropped on the plot is loaded" '
  use_files corners.cmd
  cp "$SOURCE/tests/desktop/fixtures/red_only.cmd" "$WORK/files/$(printf "caf\351.cmd")"
  start_vexil corners.cmd
  caption_is "$V  Corners  ( 4 total points )"
  start_drag_source "$(printf "caf\351.cmd")"
  drop_on_plot
  caption_is "$V  Red only  ( 3 total points )"
  shows FF0000 all; shows_none 00FF00 all'

# A file manager drops folders too: the load reports it as a file it cannot open, from inside
# the drop, and the program goes on.
run_case "a folder dropped: the error box, then the program goes on" '
  use_files corners.cmd
  mkdir "$WORK/files/folder"
  start_vexil corners.cmd
  caption_is "$V  Corners  ( 4 total points )"
  start_drag_source folder
  drop_on_plot
  dialog_opens vexil
  keys Return
  wait_for "the error box stayed open" not dialog_shown vexil
  focus_main
  exit_by_menu'

desktop_summary
