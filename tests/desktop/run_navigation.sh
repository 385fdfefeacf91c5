#!/usr/bin/env bash
# shellcheck disable=SC2016  # the rows are shell text run by run_case: their $ expand then
# Moving around the plot on a real X server, with real keys, wheel turns and drags. The view
# is read from outside: M and a letter store it as a mark, the window is closed, and the
# state file written at close holds the mark's edges. The expected edges are computed here
# from the view before the step and the data extents, with the same arithmetic as the
# program's.
# Usage: run_navigation.sh BUILD_DIR SOURCE_DIR
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
desktop_begin "$1" "$2"
export TZ=UTC  # the date readout is a local date

# Every row starts from mark Z, the view x 20..60, y 30..50 inside the data (0..100 and a
# little more): far enough from the extents that no step below reaches them.
START="20 60 30 50"
start_nav() {
  use_files nav.cmd
  seed_state "Z:20.000000:60.000000:30.000000:50.000000"
  KEEP_STATE=1 start_vexil nav.cmd
  wait_for "the plot was never painted" centre_of FF0000
  wait_for "the plot did not settle" screen_settles
}

# nav_view "VIEW" "EXTENTS" OP [ARG]: the view after one operation, as "xFrom xTo yFrom yTo".
# OP: full, zoom (both axes), zoomx, ytop with ARG -1 in / +1 out; panx, pany with ARG the
# signed fraction of the width or height.
nav_view() {
  awk -v v="$1" -v e="$2" -v op="$3" -v arg="${4:-0}" '
    # One axis zoom: returns "from to".
    function zoom(from, to, lo, hi, dir,   w, step, f, t) {
      w = to - from; step = w * 0.1; if (step == 0) step = 1
      if (dir < 0) { if (w < 0.0005) return from " " to; step = -step }
      f = from - step
      if (lo > f) f = lo; else if (f > to) f = to - 1
      t = to + step
      if (t > hi) t = hi; else if (f > t) t = f + 1
      return f " " t
    }
    function pan(from, to, lo, hi, d,   s) {
      if (d < 0) { s = from - lo; if (-d < s) s = -d; return (from - s) " " (to - s) }
      s = hi - to; if (d < s) s = d; return (from + s) " " (to + s)
    }
    BEGIN {
      CONVFMT = "%.17g"  # numbers passed on as text keep every digit
      split(v, a, " "); split(e, x, " ")
      xf = a[1]; xt = a[2]; yf = a[3]; yt = a[4]
      if (op == "full") { xf = x[1]; xt = x[2]; yf = x[3]; yt = x[4] }
      if (op == "zoom" || op == "zoomx") { split(zoom(xf, xt, x[1], x[2], arg), r, " "); xf = r[1]; xt = r[2] }
      if (op == "zoom") { split(zoom(yf, yt, x[3], x[4], arg), r, " "); yf = r[1]; yt = r[2] }
      if (op == "ytop") {
        step = (yt - yf) * 0.1; if (step == 0) step = 1; if (arg < 0) step = -step
        t = yt + step; if (t > x[4]) t = x[4]; else if (yf > t) t = yf + 1; yt = t
      }
      if (op == "panx") { split(pan(xf, xt, x[1], x[2], arg * (xt - xf)), r, " "); xf = r[1]; xt = r[2] }
      if (op == "pany") { split(pan(yf, yt, x[3], x[4], arg * (yt - yf)), r, " "); yf = r[1]; yt = r[2] }
      printf "%.9f %.9f %.9f %.9f\n", xf, xt, yf, yt
    }'
}

# The keys of the navigation commands: xdotool key, operation, argument.
KEY_TABLE="
Home         full
Insert       zoom  -1
Delete       zoom   1
ctrl+Insert  zoomx -1
ctrl+Delete  zoomx  1
shift+Insert ytop  -1
shift+Delete ytop   1
Left         panx  -0.15
alt+Left     panx  -0.005
ctrl+Left    panx  -0.5
Right        panx   0.15
alt+Right    panx   0.005
ctrl+Right   panx   0.5
Up           pany   0.15
alt+Up       pany   0.005
ctrl+Up      pany   0.5
Prior        pany   0.5
Down         pany  -0.15
alt+Down     pany  -0.005
ctrl+Down    pany  -0.5
Next         pany  -0.5"
MARK_LETTERS=(1 2 3 4 5 6 7 8 9 a b c d e f g h i j k l n o p q r s)

# The desktop's keys beside the classic ones: the same commands as Home, Insert and Delete.
# shellcheck disable=SC2034  # read by the rows
DESKTOP_KEY_TABLE="
ctrl+0           full
ctrl+plus        zoom  -1
ctrl+equal       zoom  -1
ctrl+KP_Add      zoom  -1
ctrl+minus       zoom   1
ctrl+KP_Subtract zoom   1"

# keys_table_row HIDE_MENU [TABLE]: mark 0 = the full view (the extents), then for each key of
# the table (KEY_TABLE unless given): back to mark Z, the key, the view stored under the next
# letter. Checked after close.
keys_table_row() {
  local i=0 key op arg table=${2:-$KEY_TABLE}
  start_nav
  [ "$1" = hide ] && keys ctrl+shift+m
  keys m 0
  while read -r key op arg; do
    [ -n "$key" ] || continue
    keys apostrophe z "$key" m "${MARK_LETTERS[i]}"
    i=$((i + 1))
  done <<<"$table"
  keys alt+F4
  state_file_written
  check_table "$table"
}

# check_table TABLE: mark letter i holds the view after row i of TABLE, from START.
check_table() {
  local i=0 key op arg ext bad=0
  ext=$(mark_edges 0)
  while read -r key op arg; do
    [ -n "$key" ] || continue
    mark_is "${MARK_LETTERS[i]}" "$(nav_view "$START" "$ext" "$op" "$arg")" || {
      echo "  (after $key)" >&2
      bad=1
    }
    i=$((i + 1))
  done <<<"$1"
  return $bad
}

run_case "each key of the navigation table moves the view as computed" '
  keys_table_row show'

run_case "the same with the menu bar hidden" '
  keys_table_row hide'

run_case "Ctrl+0, Ctrl++, Ctrl+=, the keypad plus, Ctrl+- and the keypad minus as Home, Insert, Delete" '
  keys_table_row show "$DESKTOP_KEY_TABLE"'

# The recall of mark Z, Insert and Left are three steps; undo and redo walk them by their
# keys and by Edit > Undo, and undo stops at the view of the load.
run_case "Ctrl+Z and Alt+Backspace undo, Ctrl+Shift+Z and Ctrl+Y redo, Edit > Undo" '
  start_nav
  keys m 0 apostrophe z Insert Left
  keys ctrl+z m a alt+BackSpace m b ctrl+shift+z m c ctrl+y m d
  keys alt+e; menu_opens; keys Return; menu_closes
  keys m e ctrl+z ctrl+z m f ctrl+z m g
  keys alt+F4
  state_file_written
  ext=$(mark_edges 0)
  zoomed=$(nav_view "$START" "$ext" zoom -1)
  mark_is a "$zoomed"
  mark_is b "$START"
  mark_is c "$zoomed"
  mark_is d "$(nav_view "$zoomed" "$ext" panx -0.15)"
  mark_is e "$zoomed"
  mark_is f "$ext"
  mark_is g "$ext"'

run_case "marks: M A, zoom, quote A; a mark saved at full view; M twice; M, arrow, A" '
  start_nav
  keys m 0
  keys apostrophe z m a Insert apostrophe a m b
  keys Home m f Insert apostrophe f m g
  keys apostrophe z m m
  keys apostrophe z m Left c
  keys alt+F4
  state_file_written
  ext=$(mark_edges 0)
  mark_is b "$START"
  mark_is g "$(nav_view "$ext" "$ext" zoom -1)"
  mark_is m "$START"
  mark_is c "$(nav_view "$START" "$ext" panx -0.15)"'

# The wheel over the plot: xdotool button (4 away from the user, 5 toward), modifiers held,
# operation, argument. Shift wins over Ctrl.
# shellcheck disable=SC2034  # read by the rows
WHEEL_TABLE="
4 none       zoom  -1
5 none       zoom   1
4 shift      ytop  -1
5 shift      ytop   1
4 ctrl       zoomx -1
5 ctrl       zoomx  1
4 ctrl+shift ytop  -1"

run_case "the wheel in and out, with Shift, with Ctrl, with both" '
  start_nav
  widget_place Plot
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  keys m 0
  i=0
  while read -r button mods op arg; do
    [ -n "$button" ] || continue
    keys apostrophe z
    if [ "$mods" = none ]; then xdotool click "$button"
    else xdotool keydown "$mods" click "$button" keyup "$mods"; fi
    keys m "${MARK_LETTERS[i]}"
    i=$((i + 1))
  done <<<"$WHEEL_TABLE"
  keys alt+F4
  state_file_written
  check_table "$(echo "$WHEEL_TABLE" | cut -d" " -f2-)"'

# --- pointer rows: the red dot (30, 40) and the blue one (50, 45) are found on the screen --

# Back to the start view, seen repainted: the red dot leaves where it was, then stays.
to_start_view() {
  local before
  before=$(centre_of FF0000 || echo none)
  keys apostrophe z
  if [ "$before" != "${RED:-}" ]; then
    wait_for "the view did not change on quote Z" centre_is_not FF0000 "$before"
    wait_for "the plot did not settle" screen_settles
    RED=$(centre_of FF0000) BLUE=$(centre_of 0000FF)
  else
    wait_for "the red dot did not come back" centre_is FF0000 "$RED"
  fi
  # shellcheck disable=SC2034  # read by the rows
  read -r RX RY <<<"$RED"
  # shellcheck disable=SC2034  # read by the rows
  read -r BX BY <<<"$BLUE"
}

# A world unit is 20 pixels or so at the start view (40 wide on about 780 pixels): a pixel
# off is 0.06 world units, the tolerance is two of them.
# shellcheck disable=SC2034  # read by the rows
PIXEL_TOL=0.15

run_case "the double-click centres the view on the point under the pointer" '
  start_nav
  to_start_view
  xdotool mousemove $RX $RY click --repeat 2 --delay 80 1
  keys m a alt+F4
  state_file_written
  mark_is a "10 50 30 50" $PIXEL_TOL'

# Ctrl + drag between the red and the blue dot, from each of the four corners of the box
# they span: each band zooms to x 30..50, y 40..45.
run_case "the rubber band in all four directions zooms to the band; 15 pixels and Escape do not" '
  start_nav
  to_start_view
  band() {
    xdotool mousemove "$1" "$2" keydown ctrl mousedown 1 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) \
      mousemove "$3" "$4" mouseup 1 keyup ctrl
  }
  band $RX $RY $BX $BY; keys m a; to_start_view
  band $BX $BY $RX $RY; keys m b; to_start_view
  band $RX $BY $BX $RY; keys m c; to_start_view
  band $BX $RY $RX $BY; keys m d; to_start_view
  band $RX $RY $((RX + 15)) $((RY + 40)); keys m e
  xdotool mousemove $RX $RY keydown ctrl mousedown 1 keyup ctrl mousemove $BX $BY
  keys Escape; xdotool mouseup 1
  keys m f alt+F4
  state_file_written
  for k in a b c d; do mark_is $k "30 50 40 45" $PIXEL_TOL; done
  mark_is e "$START"
  mark_is f "$START"'

# Dragging from the red dot to the blue one slides the window by (30 - 50, 40 - 45): the
# plot follows the pointer.
run_case "Alt + drag and the middle button dragged move the view by the dragged distance" '
  start_nav
  to_start_view
  xdotool mousemove $RX $RY keydown alt mousedown 1 mousemove $(((RX + BX) / 2)) $(((RY + BY) / 2)) \
    mousemove $BX $BY mouseup 1 keyup alt
  wait_for "the plot did not move with the Alt drag" centre_is_not FF0000 "$RED"
  keys m a
  to_start_view
  xdotool mousemove $RX $RY mousedown 2 mousemove $(((RX + BX) / 2)) $(((RY + BY) / 2)) \
    mousemove $BX $BY mouseup 2
  wait_for "the plot did not move with the middle-button drag" centre_is_not FF0000 "$RED"
  keys m b alt+F4
  state_file_written
  mark_is a "0 40 25 45" $PIXEL_TOL
  mark_is b "0 40 25 45" $PIXEL_TOL'

# Ctrl+C with the pointer on the red dot: "^" and the x readout, 9 characters at most.
run_case "Ctrl+C on a float axis" '
  start_nav
  to_start_view
  xdotool mousemove $RX $RY
  keys ctrl+c
  wait_for "nothing on the clipboard" sh -c "xclip -o -selection clipboard >/dev/null"
  text=$(xclip -o -selection clipboard)
  [[ $text =~ ^\^[0-9]+\.[0-9]{3}$ ]] || fail "clipboard: $text"
  awk -v t="${text#^}" "BEGIN { d = t - 30; exit !(d < $PIXEL_TOL && -d < $PIXEL_TOL) }" ||
    fail "clipboard: $text, expected about ^30.000"'

run_case "Ctrl+C on a time axis: ^ and the time of day to the second" '
  use_files copy_time.cmd
  start_vexil copy_time.cmd
  wait_for "no red dot" centre_of FF0000
  xdotool mousemove $(centre_of FF0000)
  keys ctrl+c
  clipboard_is "^12:34:56"'

# Ten days on some 780 pixels: half a day right of the dot is still its day.
run_case "Ctrl+C on a date axis: ^ and the date cut to month, day and two digits of the year" '
  use_files copy_date.cmd
  start_vexil copy_date.cmd
  wait_for "no red dot" centre_of FF0000
  read -r cx cy < <(centre_of FF0000)
  xdotool mousemove $((cx + 30)) $cy
  keys ctrl+c
  clipboard_is "^01/05/20"'

run_case "after the cross-hair is released the plot pixels are exactly as before the press" '
  start_nav
  to_start_view
  window_shot "$WORK/before.png"
  xdotool mousemove $RX $RY mousedown 1 mousemove $BX $BY
  wait_for "no cross-hair appeared" not same_pixels_now "$WORK/before.png"
  xdotool mousemove $((BX + 37)) $((BY + 23)) mousemove $((RX - 11)) $((RY + 5)) mouseup 1
  wait_for "the plot differs from before the press" same_pixels_now "$WORK/before.png"'

# The plot view alone, as the screen shows it (the status bar below it changes).
plot_shot() {
  local x y w h
  widget_place Plot
  xwd -root -silent | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "$1"
}
same_plot_now() {
  plot_shot "$WORK/plot_now.png"
  same_pixels "$1" "$WORK/plot_now.png"
}

run_case "Position on Hover: the position under the pointer in the status bar, nothing drawn" '
  start_nav
  to_start_view
  plot_shot "$WORK/before.png"
  keys alt+v; menu_opens
  widget_place "Position on Hover"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  menu_closes
  xdotool mousemove $RX $RY
  wait_for "the status bar never showed the position of the red dot" \
    widget_text_matches Message "^X: (29|30|31)\.[0-9]{3} +Y: +(39|40|41)(\.[0-9]+)?$"
  same_plot_now "$WORK/before.png" || fail "the plot changed under the hovering pointer"
  grep -qx "position-on-hover=1" "$XDG_CONFIG_HOME/vexil/settings" || fail "the choice was not kept"
  widget_place Plot
  xdotool mousemove $((x + w / 2)) $((y + h + 5))
  wait_for "the status bar did not go back to Ready off the plot" \
    widget_text_matches Message "^Ready$"'

desktop_summary
