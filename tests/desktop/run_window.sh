#!/usr/bin/env bash
# The main window on a real X server with a window manager, driven by real key events and
# checked from outside. One row per case: a name, then the steps and checks as shell text.
# Usage: run_window.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/lib.sh"
desktop_begin "$1" "$2"

V='vexil  Version 1.21'

run_case "caption after a start on a command file" '
  use_files corners.cmd
  start_vexil corners.cmd
  caption_is "$V  Corners  ( 4 total points )"'

run_case "objects drawn where the view maps them" '
  use_files corners.cmd
  start_vexil corners.cmd
  shows 00FF00 bottomleft; shows FF0000 topright
  shows_none 00FF00 topright; shows_none FF0000 bottomleft'

run_case "Alt+F opens the File menu, Escape closes it" '
  use_files corners.cmd
  start_vexil corners.cmd
  keys alt+f; menu_opens
  keys Escape; menu_closes
  caption_is "$V  Corners  ( 4 total points )"'

run_case "Open File through the dialog loads the file chosen and draws only it" '
  use_files corners.cmd red_only.cmd
  start_vexil corners.cmd
  shows 00FF00 bottomleft
  keys ctrl+o; dialog_opens "Open"
  type_text "$WORK/files/red_only.cmd"; keys Return
  caption_is "$V  Red only  ( 3 total points )"
  shows FF0000 all; shows_none 00FF00 all'

run_case "Open File cancelled with Escape changes nothing" '
  use_files corners.cmd
  start_vexil corners.cmd
  keys ctrl+o; dialog_opens "Open"
  keys Escape; focus_main
  caption_is "$V  Corners  ( 4 total points )"
  shows 00FF00 bottomleft'

run_case "F5 reloads the command file with the data as it is now" '
  use_files grow.cmd grow.dat
  start_vexil grow.cmd
  caption_is "$V  grow.cmd  ( 2 total points )"
  echo "3 3" >>"$WORK/files/grow.dat"
  keys F5
  caption_is "$V  grow.cmd  ( 3 total points )"'

run_case "File Exit closes the window and writes the state file" '
  use_files corners.cmd
  start_vexil corners.cmd
  keys alt+f; menu_opens; keys x
  state_file_written'

run_case "wmctrl -c closes through the window manager and writes the state file" '
  use_files corners.cmd
  start_vexil corners.cmd
  wmctrl -i -c "$VEXIL_WID"
  state_file_written'

run_case "Alt+F4 closes through the window manager and writes the state file" '
  use_files corners.cmd
  start_vexil corners.cmd
  keys alt+F4
  state_file_written'

desktop_summary
