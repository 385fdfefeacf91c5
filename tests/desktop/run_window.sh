#!/usr/bin/env bash
# shellcheck disable=SC2016  # the rows are shell text run by run_case: their $ expand then
# The main window on a real X server with a window manager, driven by real key events and
# checked from outside. One row per case: a name, then the steps and checks as shell text.
# Usage: run_window.sh BUILD_DIR SOURCE_DIR
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
desktop_begin "$1" "$2"

# shellcheck disable=SC2034  # read by the rows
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
  choose_file "$WORK/files/red_only.cmd"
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

run_case "F1 shows Usage Help, Escape closes it; Ctrl+Q exits as File Exit, the state file written" '
  use_files corners.cmd
  start_vexil corners.cmd
  keys F1
  dialog_opens "Usage Help"
  keys Escape
  wait_for "Usage Help stayed open" not dialog_shown "Usage Help"
  focus_main
  keys m a ctrl+q
  state_file_written
  mark_edges a >/dev/null'

run_case "File > Recent Files ends with Clear List, which empties the list and its file" '
  use_files corners.cmd
  recent=$XDG_CONFIG_HOME/vexil/recent-files
  trap "rm -f \"$recent\"" EXIT
  start_vexil corners.cmd
  wait_for "the start was not kept in the recent files" test -s "$recent"
  keys alt+f; menu_opens; keys f; popups_open 2
  keys Up Return
  menu_closes
  wait_for "Clear List left the file of the recent files as it was" test ! -s "$recent"
  [ -f "$recent" ] || fail "Clear List took the file away"'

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

run_case "SIGTERM closes the window as its close button does and writes the state file" '
  use_files corners.cmd
  start_vexil corners.cmd
  kill -TERM "$VEXIL_PID"
  state_file_written'

# Marks read at start-up outlive the start-up load: closing again writes them back.
run_case "a mark set before closing is there after the next start on the same file" '
  use_files corners.cmd
  start_vexil corners.cmd
  keys Insert m a alt+F4
  state_file_written
  first=$(mark_edges a)
  KEEP_STATE=1 start_vexil corners.cmd
  keys apostrophe a m b alt+F4
  state_file_written
  mark_is a "$first"
  mark_is b "$first"'

run_case "Reload keeps a zoomed view" '
  use_files grow.cmd grow.dat
  seed_state "Z:1.200000:1.800000:1.300000:1.700000"
  KEEP_STATE=1 start_vexil grow.cmd
  keys apostrophe z
  echo "3 3" >>"$WORK/files/grow.dat"
  keys F5
  caption_is "$V  grow.cmd  ( 3 total points )"
  keys m b alt+F4
  state_file_written
  mark_is b "1.2 1.8 1.3 1.7"'

run_case "Reload of a file that now ends in exit keeps the program running" '
  use_files exit_on_reload.cmd grow.dat
  start_vexil exit_on_reload.cmd
  caption_is "$V  exit_on_reload.cmd  ( 2 total points )"
  echo "3 3" >>"$WORK/files/grow.dat"
  echo exit >>"$WORK/files/exit_on_reload.cmd"
  keys F5
  caption_is "$V  exit_on_reload.cmd  ( 3 total points )"
  kill -0 "$VEXIL_PID" || fail "the reload ended the program"
  keys alt+F4
  ends_cleanly'

run_case "Open File on a data file loads it as from the command line" '
  use_files corners.cmd grow.dat
  start_vexil corners.cmd
  keys ctrl+o; dialog_opens "Open"
  choose_file "$WORK/files/grow.dat"
  caption_is "$V  $WORK/files/grow.dat  ( 2 total points )"
  shows_none 00FF00 all'

# The plot area: the box of its background colour and the one-pixel frame line around it.
plot_area_is() {
  local w h x y
  read -r w h x y < <(box_of 123456) || return 1
  [ "$((w + 2)) $((h + 2))" = "$1" ]
}
plot_area_width_is_not() {
  local w h x y
  read -r w h x y < <(box_of 123456) || return 1
  [ "$((w + 2))" != "$1" ]
}

run_case "wxsize 999 with wysize 500 makes the plot area 999 x 500" '
  use_files size_999.cmd
  start_vexil size_999.cmd
  wait_for "the plot area is $(box_of 123456) (background box), not 999 x 500" plot_area_is "999 500"'

run_case "wxsize 1000 is out of bounds: the plot area is not made 1000 wide" '
  use_files size_1000.cmd
  start_vexil size_1000.cmd
  wait_for "no plot area" has_box 123456
  wait_for "the plot did not settle" screen_settles
  plot_area_width_is_not 1000 || fail "the plot area is 1000 wide"'

# The tool bar's navigation buttons (their places on the bar, 1 the leftmost), each with the
# key of the same command.
# shellcheck disable=SC2034  # read by the rows
TOOL_BUTTONS="
3 Insert
4 Delete
5 Home
6 Up
7 Down
8 Right
9 Left"

run_case "the tool bar buttons do the commands of their keys" '
  use_files nav.cmd
  seed_state "Z:20.000000:60.000000:30.000000:50.000000"
  KEEP_STATE=1 start_vexil nav.cmd
  n=0
  while read -r button key; do
    [ -n "$button" ] || continue
    keys apostrophe z "$key" m $n
    keys apostrophe z; click_toolbar "$button"; keys m "$(printf "\\x$((61 + n))")"
    n=$((n + 1))
  done <<<"$TOOL_BUTTONS"
  keys alt+F4
  state_file_written
  bad=0
  for i in $(seq 0 $((n - 1))); do
    mark_is "$(printf "\\x$((61 + i))")" "$(mark_edges $i)" || {
      echo "  (button $((i + 1)))" >&2
      bad=1
    }
  done
  [ $bad = 0 ]'

# The height the data take on the screen: between the green dots at their lower left and
# upper right. It grows when a bar is hidden and comes back when the bar is shown.
data_height() { box_of 00FF00 | awk '{print $2}'; }
data_height_is() { [ "$(data_height)" = "$1" ]; }
data_height_above() { [ "$(data_height)" -gt "$1" ]; }
plot_grows() { wait_for "the plot did not grow from $1 pixels high: $2" data_height_above "$1"; }
plot_back() { wait_for "the plot is $(data_height) pixels high, not $1 again: $2" data_height_is "$1"; }

# A right click on the tool bar, at its right end (past the buttons).
click_tool_bar_end() {
  local x y w h
  widget_place Toolbar || return 1
  xdotool mousemove $((x + w - 8)) $((y + h / 2)) click 3
}

run_case "View toggles: Toolbar, Status Bar and Hide Menu Bar, and the ways back" '
  use_files nav.cmd
  start_vexil nav.cmd
  wait_for "no data drawn" has_box 00FF00
  wait_for "the plot did not settle" screen_settles
  h=$(data_height)
  keys alt+v; menu_opens; keys t; menu_closes
  plot_grows $h "View Toolbar"
  keys alt+v; menu_opens; keys t; menu_closes
  plot_back $h "View Toolbar again"
  keys alt+v; menu_opens; keys s; menu_closes
  plot_grows $h "View Status Bar"
  keys alt+v; menu_opens; keys s; menu_closes
  plot_back $h "View Status Bar again"
  keys alt+v; menu_opens; keys Down Down Return; menu_closes
  plot_grows $h "View Hide Menu Bar"
  keys ctrl+shift+m
  plot_back $h "Ctrl+Shift+M"
  keys ctrl+shift+m
  plot_grows $h "Ctrl+Shift+M again"
  # The right-click menu of the tool bar starts with "Show Menu Bar".
  click_tool_bar_end
  menu_opens; keys Down Return; menu_closes
  plot_back $h "Show Menu Bar from the tool bar menu"'

# A right click on the status bar, in its message pane.
click_status_bar() {
  local x y w h
  widget_place Message || return 1
  xdotool mousemove $((x + 40)) $((y + h / 2)) click 3
}

# Regression: with the tool bar hidden too, no right click offered the menu bar back.
run_case "tool bar and menu bar hidden: the plot menu and the status bar menu show the menu bar" '
  use_files nav.cmd
  start_vexil nav.cmd
  wait_for "no data drawn" has_box 00FF00
  wait_for "the plot did not settle" screen_settles
  full=$(data_height)
  keys alt+v; menu_opens; keys t; menu_closes
  plot_grows $full "View Toolbar"
  wait_for "the plot did not settle" screen_settles
  bare=$(data_height)
  keys alt+v; menu_opens; keys Down Down Return; menu_closes
  plot_grows $bare "View Hide Menu Bar"
  # The first entry of the plot menu is "Show Menu Bar".
  open_context_menu; keys Down Return; menu_closes
  plot_back $bare "Show Menu Bar from the plot menu"
  keys ctrl+shift+m
  plot_grows $bare "Ctrl+Shift+M"
  click_status_bar
  menu_opens; keys Down Return; menu_closes
  plot_back $bare "Show Menu Bar from the status bar menu"'

# Pixels of COLOUR on the whole screen.
screen_pixels() {
  xwd -root -silent | convert xwd:- -depth 8 -fill black +opaque "#$1" -fill white \
    -opaque "#$1" -format '%[fx:round(mean*w*h)]' info:
}
# An entry of 140 x 20 pixels is filled with its colour: most of it shows the colour.
entry_shown() { [ "$(screen_pixels "$1")" -gt 2000 ]; }

run_case "the palette popup shows entries 1, 3, 16 and 19 in their colours" '
  use_files corners.cmd
  start_vexil corners.cmd
  keys alt+v; menu_opens
  keys Down Down Down Right
  for c in 010101 BEBEBE 2828FF 32FAFA; do
    wait_for "no palette entry of colour $c" entry_shown $c
  done
  keys Escape Escape; menu_closes'

# The status bar as it is on the screen.
status_bar_shot() {
  local x y w h
  widget_place "Status Bar" || return 1
  screenshot | convert png:- -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "$1"
}
status_bar_is() {
  status_bar_shot "$WORK/status-now.png"
  same_pixels "$1" "$WORK/status-now.png"
}

run_case "Caps Lock lights the CAPS pane and a second press puts it out" '
  use_files corners.cmd
  start_vexil corners.cmd
  wait_for "the window did not settle" screen_settles
  status_bar_shot "$WORK/status-off.png"
  keys Caps_Lock
  wait_for "the status bar did not change with Caps Lock on" not status_bar_is "$WORK/status-off.png"
  keys Caps_Lock
  wait_for "the status bar is not as before with Caps Lock off" status_bar_is "$WORK/status-off.png"'

# --- the kept files when something else stands in their places ---------------------------
# Each row takes away what it put there, however it ends.

# Regression: a FIFO in place of vexil.ini, or a device in place of the recent files, hung
# the start before the window, for ever.
run_case "a FIFO for vexil.ini and /dev/zero for the recent files: the window comes, the views go to the configuration folder" '
  use_files corners.cmd
  trap "rm -f \"$STATE_FILE\" \"$XDG_CONFIG_HOME/vexil/recent-files\"" EXIT
  rm -rf "$STATE_FILE" "$FALLBACK_STATE_FILE"
  mkfifo "$STATE_FILE"
  mkdir -p "$XDG_CONFIG_HOME/vexil"
  ln -sfn /dev/zero "$XDG_CONFIG_HOME/vexil/recent-files"
  KEEP_STATE=1 start_vexil corners.cmd
  keys m a alt+F4
  ends_cleanly
  [ -p "$STATE_FILE" ] || fail "the FIFO was replaced"
  grep -q "^A:" "$FALLBACK_STATE_FILE" || fail "mark a is not in $FALLBACK_STATE_FILE"'

# shellcheck disable=SC2034  # read by the rows
LOST="The saved views could not be written to $STATE_FILE (a folder is in its place) nor to \
$FALLBACK_STATE_FILE (a folder is in its place): the marks of this run are lost."

# Regression: views that could be kept nowhere were lost without a word, exit status 0.
run_case "SIGTERM with the views nowhere to keep: standard error says so, exit status 4" '
  use_files corners.cmd
  trap "rm -rf \"$STATE_FILE\" \"$FALLBACK_STATE_FILE\"" EXIT
  start_vexil corners.cmd
  mkdir -p "$STATE_FILE" "$FALLBACK_STATE_FILE"
  kill -TERM "$VEXIL_PID"
  wait_for "vexil is still running" program_ended
  [ "$VEXIL_STATUS" = 4 ] || fail "vexil ended with status $VEXIL_STATUS, not 4"
  grep -qxF "vexil: $LOST" "$WORK/vexil.err" ||
    fail "standard error: $(cat "$WORK/vexil.err")"'

# View > Readable Axes (Alt+V, R), switched with the keys: the plot
# is drawn another way at once, the choice is in the settings file, and the next run starts
# with it; switched off again, the plot is the default picture as it was.
run_case "View > Readable Axes changes the picture and is remembered after a restart" '
  use_files corners.cmd
  trap "rm -f \"$XDG_CONFIG_HOME/vexil/settings\"" EXIT
  start_vexil corners.cmd
  shows 00FF00 bottomleft
  wait_for "the window never settled" screen_settles
  save_plot "$WORK/classic.png"
  keys alt+v; menu_opens; keys r; menu_closes
  wait_for "the picture did not change" not plot_is "$WORK/classic.png"
  wait_for "the window never settled" screen_settles
  save_plot "$WORK/readable.png"
  grep -qx "readable-axes=1" "$XDG_CONFIG_HOME/vexil/settings" || fail "the choice was not kept"
  exit_by_menu
  start_vexil corners.cmd
  wait_for "the next run did not start readable" plot_is "$WORK/readable.png"
  keys alt+v; menu_opens; keys r; menu_closes
  wait_for "the default picture did not come back" plot_is "$WORK/classic.png"
  grep -qx "readable-axes=0" "$XDG_CONFIG_HOME/vexil/settings" || fail "the choice was not kept"'

# View > Legend (Alt+V, L), with Readable Axes on from the settings file: the legend
# goes and comes back, and the choice is kept.
run_case "View > Legend hides and shows the legend of the readable style" '
  use_files corners.cmd
  trap "rm -f \"$XDG_CONFIG_HOME/vexil/settings\"" EXIT
  mkdir -p "$XDG_CONFIG_HOME/vexil"
  printf "readable-axes=1\n" >"$XDG_CONFIG_HOME/vexil/settings"
  start_vexil corners.cmd
  shows 00FF00 bottomleft
  wait_for "the window never settled" screen_settles
  save_plot "$WORK/with.png"
  keys alt+v; menu_opens; keys l; menu_closes
  wait_for "the legend stayed" not plot_is "$WORK/with.png"
  grep -qx "legend=0" "$XDG_CONFIG_HOME/vexil/settings" || fail "the choice was not kept"
  keys alt+v; menu_opens; keys l; menu_closes
  wait_for "the legend did not come back" plot_is "$WORK/with.png"'

# The box's text is the widget test's to read (tst_lost_views); here: it comes, the
# program waits for it, and its OK ends the program with the status that tells.
run_case "Alt+F4 with the views nowhere to keep: a warning box waits for OK, exit status 4" '
  use_files corners.cmd
  trap "rm -rf \"$STATE_FILE\" \"$FALLBACK_STATE_FILE\"" EXIT
  start_vexil corners.cmd
  mkdir -p "$STATE_FILE" "$FALLBACK_STATE_FILE"
  keys alt+F4
  dialog_opens vexil
  kill -0 "$VEXIL_PID" || fail "the program ended under its box"
  keys Return
  wait_for "vexil is still running" program_ended
  [ "$VEXIL_STATUS" = 4 ] || fail "vexil ended with status $VEXIL_STATUS, not 4"'

# statistics_are TEXT: the statistics panel's table shows TEXT, its rows
# "title|count|min|max|mean" joined by ";", read over the accessibility bus.
statistics_are() { [ "$(ask_widgets "$VEXIL_PID Statistics Table/cells")" = "ok $1" ]; }

# click_widget NAME: a left click in the middle of the showing widget of that name.
click_widget() {
  local x y w h
  widget_place "$1" || return 1
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

run_case "View > Statistics shows the count, min, max and mean of y in view, follows a key zoom, and is remembered after a restart" '
  use_files squares.cmd
  trap "rm -f \"$XDG_CONFIG_HOME/vexil/settings\"" EXIT
  start_vexil squares.cmd
  wait_for "the plot did not settle" screen_settles
  not widget_asked "Statistics Table" || fail "the statistics showed before they were asked for"
  keys alt+v; menu_opens
  click_widget Statistics; menu_closes
  wait_for "the statistics of the full view did not show" \
    statistics_are "squares|11|0|100|35;flat|2|7|7|7"
  keys Insert
  wait_for "the statistics did not follow the zoom" statistics_are "squares|9|1|81|32;flat|0|||"
  grep -qx "statistics=1" "$XDG_CONFIG_HOME/vexil/settings" || fail "the choice was not kept"
  exit_by_menu
  start_vexil squares.cmd
  wait_for "the next run did not show the statistics" \
    statistics_are "squares|11|0|100|35;flat|2|7|7|7"'

run_case "a data file with a header line opened directly shows its plot, with no box" '
  use_files header.dat
  start_vexil header.dat
  caption_is "$V  header.dat  ( 3 total points )"
  shows 010101 all
  [ "$(xdotool search --onlyvisible --pid "$VEXIL_PID" | wc -l)" = 1 ] ||
    fail "a window besides the main one is showing"'

desktop_summary
