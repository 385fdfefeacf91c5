#!/usr/bin/env bash
# shellcheck disable=SC2016  # the rows are shell text run by run_case: their $ expand then
# Objects in the window on a real X server: the context menu, showing and hiding, the Object
# Selection and properties dialogs, Add Object, Max Ceil / Floor and the tool-bar cycles,
# driven by real key and mouse events and checked in the pixels of the screen.
# Usage: run_objects.sh BUILD_DIR SOURCE_DIR
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
desktop_begin "$1" "$2"
need_tools import compare

# shellcheck disable=SC2034  # read by the rows
V='vexil  Version 1.21'

# The colour of object i of a generated file: RRGGBB, a different one for each of 500.
object_colors() {  # object_colors FIRST [LAST]: one a line
  awk -v first="$1" -v last="${2:-$1}" 'BEGIN {
    for (i = first; i <= last; i++)
      printf "%02X%02X%02X\n", 16 + int(i / 100) * 32, 16 + int(i / 10) % 10 * 24, 16 + i % 10 * 24
  }'
}
object_color() { object_colors "$1"; }

# make_objects N: writes many.cmd with N objects, each one large dot of its own colour, on a
# grid of 25 columns (object i at x = i mod 25, y = i div 25).
make_objects() {
  object_colors 0 $(($1 - 1)) | awk 'BEGIN { print "title Many" }
    { i = NR - 1; printf "plot embeded large x%s t o%d\n%d %d\nend\n", $1, i, i % 25, int(i / 25) }' \
    >"$WORK/files/many.cmd"
}

down() { [ "$1" -eq 0 ] || keys --repeat "$1" Down; }
up() { [ "$1" -eq 0 ] || keys --repeat "$1" Up; }

# Chooses context-menu entry N (counted from the top, the first is 1) with Ctrl held, and
# waits for the properties dialog it opens.
ctrl_choose() {
  open_context_menu
  down "$1"
  xdotool keydown ctrl key Return
  dialog_opens "Object properties"
  xdotool keyup ctrl
}

# In the properties dialog just opened (the name has the focus): set_props TYPE SIZE LINE
# COLOR checks radio TYPE of "Object Type" (0 Line ... 5 Dots ...), SIZE of "Object Size"
# (0 Small, 1 Medium, 2 Large) and LINE of "Line Type" (0 Solid, 1 Dash, 2 DotDash), and
# picks COLOR (RRGGBB) in the colour dialog; "-" leaves a group as it is. Then OK.
# Tab enters each radio group on its first button; Down moves within it, Space checks.
set_props() {
  keys Tab
  [ "$1" = - ] || { down "$1" && keys space; }
  keys Tab
  if [ "$4" != - ]; then
    keys space
    dialog_opens "Select Color"
    keys alt+h
    type_text "#$4"
    keys Return
    dialog_opens "Object properties"
  fi
  keys Tab
  [ "$2" = - ] || { down "$2" && keys space; }
  keys Tab
  [ "$3" = - ] || { down "$3" && keys space; }
  keys Return
  wait_for "the properties dialog stayed open" not dialog_shown "Object properties"
}

# Add Object from the context menu: add_object_rows ROW... types the rows into the Add Object
# dialog and confirms it; the properties dialog follows.
add_object_rows() {
  local row
  open_context_menu
  up 1 && keys Return
  dialog_opens "Object  Information"
  for row in "$@"; do
    keys Tab
    type_text "$row"
  done
  keys Return
}

# "Full Select List..." from the context menu.
open_object_selection() {
  open_context_menu
  up 2 && keys Return
  dialog_opens "Object Selection"
}

# Waits until the number of pixels of COLOR in the plot differs from $2; leaves it in COUNT.
count_changes() {
  wait_for "the plot still shows $2 pixels of colour $1" count_differs "$1" "$2"
}
count_differs() {
  COUNT=$(pixels_of "$1" all)
  [ "$COUNT" != "$2" ]
}

run_case "the context menu shows each object's entry in the object's colour" '
  use_files corners.cmd
  start_vexil corners.cmd
  open_context_menu
  shows_entries "$MENU_WID" 1500 00FF00 FF0000
  keys Escape; popups_open 0'

run_case "40 objects: 34 entries in the menu, objects 34 to 39 in one submenu" '
  make_objects 40
  start_vexil many.cmd
  caption_is "$V  Many  ( 40 total points )"
  open_context_menu
  shows_entries "$MENU_WID" 1500 $(object_colors 0 33)
  shows_no_entries "$MENU_WID" $(object_colors 34 39)
  down 35; keys Right; popups_open 2
  SUB_WID=$(popup_windows | grep -vx "$MENU_WID")
  shows_entries "$SUB_WID" 1500 $(object_colors 34 39)
  shows_no_entries "$SUB_WID" $(object_colors 0 33)'

run_case "500 objects: entry 499 in the last submenu toggles object 499 and nothing else" '
  make_objects 500
  start_vexil many.cmd
  caption_is "$V  Many  ( 500 total points )"
  shows_in $(object_color 499) 50 0 100 50
  save_plot "$WORK/before.png"
  open_context_menu
  shows_entries "$MENU_WID" 1500 $(object_colors 0 20)
  shows_no_entries "$MENU_WID" $(object_color 21) $(object_color 475) $(object_color 499)
  up 5; keys Right; popups_open 2
  SUB_WID=$(popup_windows | grep -vx "$MENU_WID")
  shows_entries "$SUB_WID" 1500 $(object_colors 476 499)
  shows_no_entries "$SUB_WID" $(object_color 20) $(object_color 475)
  down 23; keys Return; popups_open 0
  shows_none_in $(object_color 499) 0 0 100 100
  only_color_changed $(object_color 499) "$WORK/before.png"
  caption_is "$V  Many  ( 500 total points )"'

run_case "an object hidden from the menu loses its pixels and its check in Object Selection" '
  use_files corners.cmd
  start_vexil corners.cmd
  save_plot "$WORK/before.png"
  open_context_menu; down 1; keys Return
  shows_none 00FF00 all
  only_color_changed 00FF00 "$WORK/before.png"
  # OK with the checks as shown: had the list shown the object checked, OK would show it.
  open_object_selection
  keys Return
  wait_for "Object Selection stayed open" not dialog_shown "Object Selection"
  open_context_menu; down 2; keys Return
  shows_none FF0000 all
  [ "$(pixels_of 00FF00 all)" = 0 ] || fail "OK in Object Selection showed the hidden object"
  # Its row is the first: checked again there, it shows again.
  open_object_selection
  keys space Return
  shows 00FF00 bottomleft'

run_case "Object Selection: Clear All and OK hides every object" '
  use_files corners.cmd
  start_vexil corners.cmd
  open_object_selection
  keys Tab space Tab Tab space
  shows_none 00FF00 all; shows_none FF0000 all
  caption_is "$V  Corners  ( 4 total points )"'

run_case "Object Selection: Clear All and Cancel hides nothing" '
  use_files corners.cmd
  start_vexil corners.cmd
  open_object_selection
  keys Tab space Escape
  wait_for "Object Selection stayed open" not dialog_shown "Object Selection"
  # Something visible after the Cancel: once it shows, the Cancel has been handled.
  open_context_menu; down 2; keys Return
  shows_none FF0000 all
  shows 00FF00 bottomleft'

# Dashes show on thin lines only (a wider pen draws solid), so the line type is changed first.
run_case "the properties dialog changes colour, line type, size and type, seen in the pixels" '
  use_files wire.cmd
  start_vexil wire.cmd
  shows FF0000 all
  solid=$(pixels_of FF0000 all)
  ctrl_choose 1
  set_props - - 1 0000FF
  shows_none FF0000 all
  shows 0000FF all
  dashed=$(pixels_of 0000FF all)
  [ "$dashed" -lt "$solid" ] && [ "$dashed" -gt $((solid / 2)) ] ||
    fail "the dashed line has $dashed pixels, the solid one had $solid"
  ctrl_choose 1
  set_props - 2 - -
  count_changes 0000FF "$dashed"
  [ "$COUNT" -gt $((solid * 2)) ] || fail "a Large line has $COUNT pixels, the thin one had $solid"
  ctrl_choose 1
  set_props 5 - - -
  shows_none_in 0000FF 20 0 80 100
  [ "$(pixels_in_box 0000FF 0 0 10 100)" -gt 0 ] || fail "no dot at the left point"
  [ "$(pixels_in_box 0000FF 90 0 100 100)" -gt 0 ] || fail "no dot at the right point"'

run_case "the properties dialog refuses a 21-character name and stays open" '
  use_files wire.cmd
  start_vexil wire.cmd
  ctrl_choose 1
  keys ctrl+a; type_text "abcdefghijklmnopqrstu"; keys Return
  dialog_opens vexil
  keys Return
  dialog_opens "Object properties"
  keys BackSpace; type_text "abcdefghijklmnopqrst"; keys Return
  wait_for "a 20-character name was refused" not dialog_shown "Object properties"'

run_case "Add Object into an empty plot shows the full view of the typed points" '
  use_files empty.cmd
  start_vexil empty.cmd
  add_object_rows "100 200" "300 400"
  dialog_opens "Object properties"
  set_props 5 2 - 0000FF
  # The extents fit the points: the first at the bottom-left corner, the last at the top-right.
  shows_in 0000FF 0 90 10 100; shows_in 0000FF 90 0 100 10
  [ "$(pixels_in_box 0000FF 10 10 90 90)" = 0 ] || fail "points away from the corners"'

run_case "cancelled Add Objects leave nothing: the next one adds only its own points" '
  use_files corners.cmd
  start_vexil corners.cmd
  add_object_rows "1 9" "2 8"
  dialog_opens "Object properties"
  keys Escape
  add_object_rows "1.5 8.5"
  keys Escape
  wait_for "Add Object stayed open" not dialog_shown "Object  Information"
  add_object_rows "9 1"
  dialog_opens "Object properties"
  set_props 5 2 - 0000FF
  shows 0000FF bottomright
  [ "$(pixels_in_box 0000FF 0 0 50 50)" = 0 ] || fail "points of a cancelled Add Object are shown"'

run_case "Max Ceil 100 hides the points above 100; a non-integer is refused" '
  use_files ceiling.cmd
  start_vexil ceiling.cmd
  shows FF0000 top; shows 00FF00 all
  keys alt+v; menu_opens; down 4; keys Return
  dialog_opens "Max  Ceil / FLoor"
  keys ctrl+a; type_text "1e2"; keys Return
  dialog_opens vexil
  keys Return
  dialog_opens "Max  Ceil / FLoor"
  type_text "100"; keys Return
  shows_none FF0000 all
  [ "$(pixels_of 00FF00 all)" -gt 0 ] || fail "the points up to 100 went too"'

run_case "Change Grid Lines: the grid goes at the ninth press and comes back at the tenth" '
  use_files corners.cmd
  start_vexil corners.cmd
  shows C8C8C8 all
  first=$(pixels_of C8C8C8 all) last=$first
  for press in 1 2 3 4 5 6 7 8 9 10; do
    click_toolbar 12
    count_changes C8C8C8 "$last"; last=$COUNT
    case $press in
      9) [ "$COUNT" = 0 ] || fail "the grid still shows after the ninth press" ;;
      10) [ "$COUNT" = "$first" ] || fail "the tenth press gives $COUNT grid pixels, not $first" ;;
    esac
  done'

run_case "Change DOT size and Change Line Width cycle through three sizes, each its own" '
  use_files cycles.cmd
  start_vexil cycles.cmd
  shows 0000FF all; shows FF0000 all
  dots=$(pixels_of 0000FF all) line=$(pixels_of FF0000 all)
  sizes=$dots
  for press in 1 2 3; do
    click_toolbar 10
    count_changes 0000FF "${sizes##* }"; sizes="$sizes $COUNT"
    [ "$(pixels_of FF0000 all)" = "$line" ] || fail "the dot size changed the line"
  done
  set -- $sizes
  [ "$2" -gt "$1" ] && [ "$3" -gt "$2" ] && [ "$4" = "$1" ] ||
    fail "dot sizes gave pixel counts $sizes: not small, medium, large, small"
  widths=$line
  for press in 1 2 3; do
    click_toolbar 11
    count_changes FF0000 "${widths##* }"; widths="$widths $COUNT"
    [ "$(pixels_of 0000FF all)" = "$dots" ] || fail "the line width changed the dots"
  done
  set -- $widths
  [ "$2" -gt "$1" ] && [ "$3" -gt "$2" ] && [ "$4" = "$1" ] ||
    fail "line widths gave pixel counts $widths: not thin, thick, fat, thin"'

desktop_summary
