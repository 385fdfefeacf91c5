# shellcheck shell=bash
# Shared by the desktop tests: a private X server with a window manager, the program started
# on a fixture and driven with real (XTEST) input, and checks made from outside the program.
# Every wait polls a condition against a deadline and fails with a message that says what
# never happened; nothing waits a fixed time in the hope that something is done by then.
#
# Source this file, then call desktop_begin BUILD_DIR SOURCE_DIR. Everything it starts is
# stopped, and its temporary folder removed, when the script exits (trap).

set -euo pipefail

WAIT_SECONDS=${WAIT_SECONDS:-30}  # deadline of one wait; generous, for a loaded machine
POLL=0.05

VEXIL_PID=
VEXIL_WID=
VEXIL_STATUS=
FAILURES=0
PASSES=0

fail() {
  echo "FAIL: $*" >&2
  return 1
}

# Every process a test starts is listed by id in $WORK/pids (also from the subshells the
# rows run in) and ended, last started first, when the script exits.
track_pid() { echo "$1" >>"$WORK/pids"; }

end_process() {
  local pid=$1 deadline=$((SECONDS + 10))
  kill -TERM "$pid" 2>/dev/null || return 0
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep "$POLL"; done
  kill -KILL "$pid" 2>/dev/null || true
}

desktop_end() {
  local pid
  set +e  # tear down whatever fails on the way
  [ -n "${WORK:-}" ] || return 0
  [ -f "$WORK/vexil.pid" ] && kill -KILL "$(cat "$WORK/vexil.pid")" 2>/dev/null
  if [ -f "$WORK/pids" ]; then
    for pid in $(tac "$WORK/pids"); do end_process "$pid"; done
  fi
  rm -rf "$WORK"
  return 0
}

need_tools() {
  local t missing=()
  for t in "$@"; do command -v "$t" >/dev/null || missing+=("$t"); done
  [ ${#missing[@]} -eq 0 ] || fail "missing tools: ${missing[*]} (run scripts/install-deps)"
}

# wait_for DESCRIPTION COMMAND...: runs COMMAND until it succeeds or the deadline passes.
wait_for() {
  local what=$1 deadline=$((SECONDS + WAIT_SECONDS))
  shift
  until "$@" 2>/dev/null; do
    if ((SECONDS >= deadline)); then
      fail "after ${WAIT_SECONDS}s: $what"
      return 1
    fi
    sleep "$POLL"
  done
}

desktop_begin() {
  # Absolute: the programs run from a folder of their own.
  BUILD=$(cd "$1" && pwd) SOURCE=$(cd "$2" && pwd)
  need_tools Xvfb openbox xdotool xprop xwininfo wmctrl xclip convert xwd dbus-daemon
  [ -x "$BUILD/vexil" ] || fail "no program at $BUILD/vexil"
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/vexil-desktop.XXXXXX")
  chmod 711 "$WORK"  # the print server's filters, run as another user, pass through it
  trap desktop_end EXIT
  trap 'exit 130' INT TERM
  # A private home, so neither the window manager nor the program touches the user's.
  export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_CACHE_HOME=$WORK/home/.cache
  export XDG_RUNTIME_DIR=$WORK/runtime
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER

  # The server picks a free display and writes its number once it accepts connections.
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$WORK/display" \
    2>"$WORK/xvfb.log" &
  track_pid $!
  wait_for "Xvfb did not start (see its log below)
$(cat "$WORK/xvfb.log" 2>/dev/null)" grep -q '[0-9]' "$WORK/display"
  DISPLAY=:$(tr -dc 0-9 <"$WORK/display")
  export DISPLAY

  start_widget_finder

  openbox --config-file "$SOURCE/tests/desktop/openbox-rc.xml" >"$WORK/openbox.log" 2>&1 &
  track_pid $!
  wait_for "openbox did not take the screen" wm_running

  # The program runs from a folder of its own, so its state file lands there.
  mkdir -p "$WORK/bin" "$WORK/files"
  cp "$BUILD/vexil" "$WORK/bin/vexil"
  STATE_FILE=$WORK/bin/vexil.ini
  FALLBACK_STATE_FILE=$XDG_CONFIG_HOME/vexil/vexil.ini
}

# --- widgets by name: the accessibility bus ---------------------------------------------
# The programs run with a private session bus and Qt's accessibility switched on; the finder
# (widgets.py, one process for the whole script) walks what they expose there and tells
# where a widget of a given accessible name lies on the screen. The bus starts the
# accessibility bus and its registry itself, when first asked, and they end with it.

# The Python with the AT-SPI bindings: the first python3 on the PATH may be one of its own,
# without the system's packages.
widget_finder_python() {
  local py
  for py in python3 /usr/bin/python3; do
    if command -v "$py" >/dev/null &&
      "$py" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
        2>/dev/null; then
      echo "$py"
      return 0
    fi
  done
  fail "no python3 with the AT-SPI bindings (gir1.2-atspi-2.0, python3-gi: run scripts/install-deps)"
}

start_widget_finder() {
  local py
  py=$(widget_finder_python)
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$WORK/bus" \
    --print-address=8 8>"$WORK/bus.address" >"$WORK/bus.log" 2>&1 &
  track_pid $!
  wait_for "the session bus did not start
$(cat "$WORK/bus.log" 2>/dev/null)" test -s "$WORK/bus.address"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
  # Qt otherwise exposes its widgets only once a screen reader says it is there.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  mkfifo "$WORK/widgets.in" "$WORK/widgets.out"
  "$py" "$SOURCE/tests/desktop/widgets.py" <"$WORK/widgets.in" >"$WORK/widgets.out" \
    2>"$WORK/widgets.log" &
  track_pid $!
  # Read and write ends both held open here: neither open waits for the other side, and the
  # rows (subshells) inherit them. The programs under test are started without them.
  exec {WIDGETS_TO}<>"$WORK/widgets.in" {WIDGETS_FROM}<>"$WORK/widgets.out"
}

# ask_widgets REQUEST: prints the finder's answer to REQUEST ("PID NAME" or "PID NAME/*")
# without its serial: "ok ...", "none" or "gone". An answer to an earlier request that was
# given up (a row stopped while it waited) is read and dropped.
ask_widgets() {
  local serial="${BASHPID}_${RANDOM}${RANDOM}" got status rest
  echo "$serial $1" >&"$WIDGETS_TO"
  while read -r -t "$WAIT_SECONDS" -u "$WIDGETS_FROM" got status rest; do
    if [ "$got" = "$serial" ]; then
      echo "$status${rest:+ $rest}"
      return 0
    fi
  done
  fail "the widget finder did not answer '$1' (its log: $(tail -n3 "$WORK/widgets.log"))"
}

# widget_asked NAME: the program shows a widget of that accessible name; the finder's
# answer is left in WIDGET_ANSWER.
widget_asked() {
  WIDGET_ANSWER=$(ask_widgets "$VEXIL_PID $1") && [[ $WIDGET_ANSWER == ok\ * ]]
}

# widget_place NAME: sets x, y, w and h (declare them local first) to the place of the
# program's widget of that accessible name on the screen. Waits for it: the program joins
# the bus a little after its window is mapped, and a bar shown again comes back a little
# after the key that showed it.
widget_place() {
  wait_for "no widget named '$1' is showing" widget_asked "$1" || return 1
  [[ $WIDGET_ANSWER =~ ^ok\ (-?[0-9]+)\ (-?[0-9]+)\ ([0-9]+)\ ([0-9]+)$ ]] ||
    fail "the place of '$1' is '$WIDGET_ANSWER'" || return 1
  x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]} w=${BASH_REMATCH[3]} h=${BASH_REMATCH[4]}
}

# widget_buttons NAME: the screen places of the buttons of the widget of that accessible
# name, "x y w h" a line, left to right.
widget_buttons() {
  wait_for "no widget named '$1' is showing" widget_asked "$1/*" || return 1
  tr '|' '\n' <<<"${WIDGET_ANSWER#ok }" | sort -n -k1,1 -k2,2
}

# widget_text NAME: the text of the program's widget of that accessible name (a status-bar
# pane's), leading blanks dropped.
widget_text() {
  local answer
  answer=$(ask_widgets "$VEXIL_PID $1#") || return 1
  [[ $answer == ok || $answer == ok\ * ]] || return 1
  answer=${answer#ok}
  echo "${answer#"${answer%%[! ]*}"}"
}

# widget_text_matches NAME REGEX: the widget's text matches the extended regular expression.
widget_text_matches() { [[ $(widget_text "$1") =~ $2 ]]; }

wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# Copies fixtures into the case's folder (they may be changed there) and prints nothing.
use_files() {
  local f
  for f in "$@"; do cp "$SOURCE/tests/desktop/fixtures/$f" "$WORK/files/"; done
}

# launch ARGS...: starts the program in the files folder, with no state file beside it nor in
# the configuration folder, where the views go when they cannot be kept beside it
# (KEEP_STATE=1 keeps what is there: see seed_state). Its standard input is STDIN_FROM (a
# path, /dev/fd/N of a process substitution say), /dev/null when unset.
launch() {
  [ -n "${KEEP_STATE:-}" ] || rm -rf "$STATE_FILE" "$FALLBACK_STATE_FILE"
  (
    # NO_DISPLAY=1: as on a machine with no display at all.
    [ -z "${NO_DISPLAY:-}" ] || unset DISPLAY WAYLAND_DISPLAY
    cd "$WORK/files" &&
      exec "$WORK/bin/vexil" "$@" <"${STDIN_FROM:-/dev/null}" >"$WORK/vexil.out" 2>"$WORK/vexil.err" \
        {WIDGETS_TO}>&- {WIDGETS_FROM}<&-
  ) &
  VEXIL_PID=$!
  echo "$VEXIL_PID" >"$WORK/vexil.pid"
  VEXIL_STATUS=
}

# start_vexil ARGS...: launches the program and waits for its main window to be mapped and
# focused.
start_vexil() {
  launch "$@"
  wait_for "the vexil window never appeared (program output below)
$(cat "$WORK/vexil.err" 2>/dev/null)" find_main_window
  focus_main
}

find_main_window() {
  kill -0 "$VEXIL_PID" || return 1
  VEXIL_WID=$(xdotool search --all --onlyvisible --pid "$VEXIL_PID" --name '^vexil' | head -n1)
  [ -n "$VEXIL_WID" ]
}

# Any visible window of the program (a box shown without the main window) becomes VEXIL_WID.
find_any_window() {
  kill -0 "$VEXIL_PID" || return 1
  VEXIL_WID=$(xdotool search --onlyvisible --pid "$VEXIL_PID" | head -n1)
  [ -n "$VEXIL_WID" ]
}

focus_main() {
  xdotool windowactivate --sync "$VEXIL_WID" >/dev/null 2>&1 || true
  wait_for "the vexil window never took the focus" is_focused "$VEXIL_WID"
}

is_focused() {
  [ "$(xdotool getwindowfocus)" = "$1" ] ||
    [ "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')" = "$(printf '0x%x' "$1")" ]
}

program_ended() {
  if kill -0 "$VEXIL_PID" 2>/dev/null; then return 1; fi
  wait "$VEXIL_PID" 2>/dev/null && VEXIL_STATUS=0 || VEXIL_STATUS=$?
  VEXIL_PID=
  return 0
}

# --- input: plain XTEST events to whatever has the focus ---------------------------------

keys() { xdotool key --delay 30 "$@"; }
type_text() { xdotool type --delay 20 "$1"; }

# --- checks and waits ---------------------------------------------------------------------

caption() { xdotool getwindowname "$VEXIL_WID"; }

# geometry_of WID: x=, y=, w= and h= of the window's client area on the screen, for eval
# (declare them local first): eval "$(geometry_of "$VEXIL_WID")".
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{print "x="$NF}
      /Absolute upper-left Y/{print "y="$NF} /Width/{print "w="$NF} /Height/{print "h="$NF}'
}

# caption_is TEXT: waits for the caption to read TEXT, reading it anew at each try (a load
# set off by a key or a dialog ends a little after the input that asked for it).
caption_is() {
  wait_for "the caption never read '$1'" caption_reads "$1" ||
    fail "the caption reads '$(caption)'"
}
caption_reads() { [ "$(caption)" = "$1" ]; }

# A visible window of the program whose window type is a (drop-down or popup) menu. Qt
# types a menu's window when it first creates it; a menu shown again after the window's
# layout changed may come in a new override-redirect window typed NORMAL, so any such
# window that is no tool tip counts too.
menu_shown() {
  local w type
  for w in $(xdotool search --onlyvisible --pid "$VEXIL_PID" 2>/dev/null); do
    type=$(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null)
    [[ $type == *MENU* ]] && return 0
    [[ $type == *TOOLTIP* ]] && continue
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}
menu_opens() { wait_for "no menu window appeared" menu_shown; }
menu_closes() { wait_for "the menu window stayed open" not menu_shown; }
not() { ! "$@"; }

# A visible window of the program with the given title (a dialog).
dialog_shown() { xdotool search --all --onlyvisible --pid "$VEXIL_PID" --name "^$1\$" >/dev/null; }
dialog_opens() {
  wait_for "no '$1' dialog appeared" dialog_shown "$1"
  DIALOG_WID=$(xdotool search --all --onlyvisible --pid "$VEXIL_PID" --name "^$1\$" | head -n1)
  wait_for "the '$1' dialog never took the focus" is_focused "$DIALOG_WID"
}

# Types PATH into the file dialog that has the focus and accepts it.
choose_file() {
  type_text "$1"
  keys Return
}

# Ends the program and waits for it; fails unless it ended with status 0.
ends_cleanly() {
  wait_for "vexil is still running" program_ended
  [ "$VEXIL_STATUS" = 0 ] || fail "vexil ended with status $VEXIL_STATUS"
}

state_file_written() {
  ends_cleanly
  [ -f "$STATE_FILE" ] || fail "no state file was written at close"
}

# The number of pixels of colour RRGGBB in the plot view, in the part PART of it: all,
# left, right, top, bottom, or a quarter (topleft, topright, bottomleft, bottomright).
pixels_of() {
  local color=$1 part=${2:-all} x y w h
  widget_place Plot || return 1
  case $part in
    left | topleft | bottomleft) w=$((w / 2)) ;;
    right | topright | bottomright) x=$((x + w / 2)) w=$((w / 2)) ;;
  esac
  case $part in
    top | topleft | topright) h=$((h / 2)) ;;
    bottom | bottomleft | bottomright) y=$((y + h / 2)) h=$((h / 2)) ;;
  esac
  xwd -root -silent | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage -depth 8 \
    -fill black +opaque "#$color" -fill white -opaque "#$color" \
    -format '%[fx:round(mean*w*h)]' info:
}

shows() { wait_for "no pixel of colour $1 in the $2 of the plot" has_pixels "$1" "$2"; }
shows_none() { wait_for "pixels of colour $1 still in the $2 of the plot" not has_pixels "$1" "$2"; }
has_pixels() { [ "$(pixels_of "$1" "$2")" -gt 0 ]; }

# --- the view seen from outside: marks, screen positions, screenshots ----------------------
# The view is observed through the state file: M and a letter store it as a mark, and the
# file written at close holds every mark as "K:xFrom:xTo:yFrom:yTo".

# seed_state LINES: the state file the next KEEP_STATE=1 launch reads (one mark a line).
seed_state() { printf '%s\n' "$@" >"$STATE_FILE"; }

# mark_edges K: "xFrom xTo yFrom yTo" of mark K in the state file written at close.
mark_edges() {
  local line
  line=$(grep "^${1^^}:" "$STATE_FILE") || { fail "mark $1 is not in the state file"; return 1; }
  echo "${line#?:}" | tr ':' ' '
}

# mark_is K "xFrom xTo yFrom yTo" [TOLERANCE]: mark K holds these edges, each within the
# tolerance (default: the file's six decimals).
mark_is() {
  local k=$1 want=$2 tol=${3:-0.0000015} got
  got=$(mark_edges "$k") || return 1
  awk -v g="$got" -v w="$want" -v t="$tol" 'BEGIN {
      n = split(g, a, " "); split(w, b, " ")
      if (n != 4) exit 1
      for (i = 1; i <= 4; i++) { d = a[i] - b[i]; if (d < 0) d = -d; if (d > t) exit 1 }
    }' || fail "mark $k is $got, expected $want (within $tol)"
}

# window_shot FILE: the window's client area as an 8-bit image.
window_shot() {
  local x y w h
  eval "$(geometry_of "$VEXIL_WID")"
  xwd -root -silent | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "$1"
}

# box_of COLOUR: the box around the pixels of COLOUR in the window's client area,
# "WIDTH HEIGHT LEFT TOP" in window pixels; fails when there are none.
box_of() {
  local x y w h box
  eval "$(geometry_of "$VEXIL_WID")"
  box=$(xwd -root -silent | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage -depth 8 \
    -fill black +opaque "#$1" -fill white -opaque "#$1" -format '%@' info:)
  # The box of a colour that is nowhere is the whole image or empty.
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  ((BASH_REMATCH[1] < w || BASH_REMATCH[2] < h)) || return 1
  echo "${BASH_REMATCH[@]:1}"
}

has_box() { box_of "$1" >/dev/null; }

# centre_of COLOUR: the screen position "X Y" of the middle of the pixels of COLOUR in the
# window; fails when there are none.
centre_of() {
  local x y w h bw bh bx by
  eval "$(geometry_of "$VEXIL_WID")"
  read -r bw bh bx by < <(box_of "$1") || return 1
  [ -n "$bw" ] || return 1
  echo $((x + bx + bw / 2)) $((y + by + bh / 2))
}

# centre_is COLOUR "X Y": the pixels of COLOUR sit around that screen position.
centre_is() { [ "$(centre_of "$1")" = "$2" ]; }
centre_is_not() { local c; c=$(centre_of "$1") && [ "$c" != "$2" ]; }

# same_pixels A B: two images differ in no pixel.
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# same_pixels_now IMAGE: the window shows exactly IMAGE.
same_pixels_now() {
  window_shot "$WORK/now.png"
  same_pixels "$1" "$WORK/now.png"
}

# The window is painted and still: two screenshots a poll apart are the same.
screen_settles() {
  window_shot "$WORK/settle1.png"
  sleep "$POLL"
  window_shot "$WORK/settle2.png"
  same_pixels "$WORK/settle1.png" "$WORK/settle2.png"
}

# The program's clipboard text (the CLIPBOARD selection).
clipboard_is() {
  # shellcheck disable=SC2016  # the inner shell expands them, at each try
  wait_for "the clipboard holds '$(xclip -o -selection clipboard 2>/dev/null)', expected '$1'" \
    sh -c '[ "$(xclip -o -selection clipboard)" = "$1" ]' _ "$1"
}

# --- the table ------------------------------------------------------------------------------

# run_case NAME STEPS: runs one row; STEPS is shell text of the functions above, run in a
# subshell that stops at the first failing step. The program is ended (killed if need be)
# before the next row.
run_case() {
  local name=$1 steps=$2 status
  # ONLY=REGEX runs the rows whose names match it (while working on one of them).
  [[ -z ${ONLY:-} || $name =~ $ONLY ]] || return 0
  echo "--- $name"
  set +e
  (
    set -e
    eval "$steps"
  )
  status=$?
  set -e
  if [ "$status" -eq 0 ]; then
    PASSES=$((PASSES + 1))
    echo "ok: $name"
  else
    FAILURES=$((FAILURES + 1))
    echo "FAILED: $name"
  fi
  stop_leftover
}

# The row ran in a subshell: its programs, if still running, are ended by the ids they left.
# A drag left half done may hold the left button down: it is let go.
stop_leftover() {
  if [ -f "$WORK/vexil.pid" ]; then
    kill -KILL "$(cat "$WORK/vexil.pid")" 2>/dev/null || true
    rm -f "$WORK/vexil.pid"
  fi
  if [ -f "$WORK/drag.pid" ]; then
    kill -KILL "$(cat "$WORK/drag.pid")" 2>/dev/null || true
    rm -f "$WORK/drag.pid"
    xdotool mouseup 1 2>/dev/null || true
  fi
  rm -rf "${WORK:?}"/files/*
  # The View choices kept between runs (Statistics, Position on Hover, ...) are a row's own.
  rm -f "$XDG_CONFIG_HOME/vexil/settings"
}

desktop_summary() {
  echo "$PASSES passed, $FAILURES failed"
  [ "$FAILURES" -eq 0 ]
}

# --- live files (run_live.sh) ---------------------------------------------------------------

# File Exit through the menu; waits for the program to end and the state file to be there.
exit_by_menu() {
  keys alt+f; menu_opens; keys x
  state_file_written
}

# The four numbers of mark KEY in the state file, one a line.
mark_numbers() { mark_edges "$1" | tr ' ' '\n'; }

# same_view KEY1 KEY2: the two marks hold the same view.
same_view() {
  local a b
  a=$(mark_edges "$1") && b=$(mark_edges "$2") || return 1
  [ "$a" = "$b" ] || fail "the view moved: $1 $a / $2 $b"
}

# view_follows_end AFTER BEFORE CMDFILE: mark AFTER ends where the data of CMDFILE now end (as
# vexil-render reports them), with the width and the y edges of mark BEFORE, which did not.
view_follows_end() {
  local end
  end=$(cd "$WORK/files" && "$BUILD/vexil-render" --summary "$3" |
    sed -n 's/.*"extents": {[^}]*"xTo": \([^,}]*\).*/\1/p')
  [ -n "$end" ] || fail "vexil-render gave no extents for $3"
  mark_numbers "$1" >"$WORK/after"
  mark_numbers "$2" >"$WORK/before"
  awk -v end="$end" 'NR == FNR {b[FNR] = $1; next} {a[FNR] = $1}
    END {
      d = function_abs(a[2] - end); w = function_abs((a[2] - a[1]) - (b[2] - b[1]))
      if (!(a[2] > b[2] + 1e-3)) { print "the view did not move to the new end"; exit 1 }
      if (d > 1e-4) { print "the right edge " a[2] " is not the end " end; exit 1 }
      if (w > 1e-4) { print "the width changed: " b[2] - b[1] " -> " a[2] - a[1]; exit 1 }
      if (a[3] != b[3] || a[4] != b[4]) { print "the y edges changed"; exit 1 }
    }
    function function_abs(v) { return v < 0 ? -v : v }' "$WORK/before" "$WORK/after" >&2
}

# same_picture A B: two pictures of the same size with no pixel that differs.
same_picture() {
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$differ" = 0 ] || fail "the pictures differ in $differ pixels"
}

# --- objects in the window: menus, dialogs, the tool bar, pixel comparisons -----------------

# The program's popup windows (menus, submenus): visible and not managed by the window
# manager (override-redirect), one window id a line, in the order the server lists them.
popup_windows() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$VEXIL_PID" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$w"
  done
  return 0
}
popup_count_is() { [ "$(popup_windows | wc -l)" -eq "$1" ]; }
popups_open() {
  wait_for "expected $1 popup menu(s) open, found $(popup_windows | wc -l)" popup_count_is "$1"
}

# Right click in the middle of the plot; waits for the context menu and leaves its window
# id in MENU_WID.
open_context_menu() {
  local x y w h
  widget_place Plot || return 1
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
  popups_open 1
  # shellcheck disable=SC2034  # read by the rows of the scripts
  MENU_WID=$(popup_windows)
}

# The screen as a PNG on standard output. import, not xwd -root: the menus are windows of a
# visual of their own (with an alpha channel), which xwd reads from the root as black.
screenshot() { import -silent -window root -depth 8 png:-; }

# The colours of window $1 as shown on the screen: "RRGGBB count" a line.
window_colors() {
  local x y w h
  eval "$(geometry_of "$1")"
  screenshot | convert png:- -crop "${w}x${h}+${x}+${y}" +repage -depth 8 \
    -format %c histogram:info: | sed -n 's/^ *\([0-9]*\):.*#\([0-9A-Fa-f]\{6\}\).*/\2 \1/p'
}

# has_entries WID MIN COLOR...: every colour covers at least MIN pixels of the window (an
# owner-drawn entry is a 140 x 20 swatch of its object's colour, less its text).
# has_no_entries WID COLOR...: none of the colours is anywhere in the window.
has_entries() {
  local wid=$1 min=$2
  shift 2
  window_colors "$wid" | awk -v want="$*" -v min="$min" '
    BEGIN { n = split(toupper(want), w, " ") }
    $2 >= min { big[toupper($1)] = 1 }
    END { for (i = 1; i <= n; i++) if (!(w[i] in big)) exit 1 }'
}
has_no_entries() {
  local wid=$1
  shift
  window_colors "$wid" | awk -v avoid="$*" '
    BEGIN { n = split(toupper(avoid), a, " "); for (i = 1; i <= n; i++) bad[a[i]] = 1 }
    toupper($1) in bad { found = 1 }
    END { exit found }'
}
# Waits for the entries to be drawn (a menu is mapped before it is painted); then checks that
# the other colours are absent.
shows_entries() {
  local wid=$1 min=$2
  shift 2
  wait_for "window $wid never showed all of the entries $(echo "$@" | cut -c1-60)..." \
    has_entries "$wid" "$min" "$@"
}
shows_no_entries() {
  local wid=$1
  shift
  has_no_entries "$wid" "$@" || fail "window $wid shows one of the entries $*"
}

# pixels_in_box COLOR LEFT TOP RIGHT BOTTOM: pixels of the colour in the part of the plot
# area between the given percentages of its width and height (from its top-left corner).
pixels_in_box() {
  local color=$1 x y w h
  widget_place Plot || return 1
  local bx=$((x + w * $2 / 100)) by=$((y + h * $3 / 100))
  local bw=$((w * ($4 - $2) / 100)) bh=$((h * ($5 - $3) / 100))
  screenshot | convert png:- -crop "${bw}x${bh}+${bx}+${by}" +repage -depth 8 \
    -fill black +opaque "#$color" -fill white -opaque "#$color" \
    -format '%[fx:round(mean*w*h)]' info:
}

# shows_in COLOR LEFT TOP RIGHT BOTTOM: waits until the part of the plot shows the colour;
# shows_none_in: until it shows none.
shows_in() { wait_for "no pixel of colour $1 in the plot's part $2,$3 - $4,$5 %" has_pixels_in "$@"; }
shows_none_in() {
  wait_for "pixels of colour $1 still in the plot's part $2,$3 - $4,$5 %" not has_pixels_in "$@"
}
has_pixels_in() { [ "$(pixels_in_box "$@")" -gt 0 ]; }

# Saves the plot area as it is on the screen into FILE (PNG).
save_plot() {
  local x y w h
  widget_place Plot || return 1
  screenshot | convert png:- -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "$1"
}

# plot_is IMAGE: the plot area shows exactly IMAGE (as save_plot saved it).
plot_is() {
  save_plot "$WORK/plot-now.png"
  same_pixels "$1" "$WORK/plot-now.png"
}

# only_color_changed COLOR BEFORE: the plot now differs from the saved BEFORE only where
# BEFORE showed COLOR. (Hiding an object changes its pixels and nothing else: what was under
# it may show through, nothing elsewhere may move.)
only_color_changed() {
  local color=$1 before=$2 d
  save_plot "$WORK/after.png"
  convert "$before" -fill black +opaque "#$color" -fill white -opaque "#$color" "$WORK/mask.png"
  convert "$before" "$WORK/after.png" "$WORK/mask.png" -composite "$WORK/patched.png"
  d=$(compare -metric AE "$WORK/patched.png" "$WORK/after.png" null: 2>&1) || true
  [ "$d" = 0 ] || fail "$d pixels changed outside the pixels of colour $color"
}

# The centres of the tool bar's buttons, left to right, "x y" on the screen a line.
toolbar_buttons() {
  local buttons
  buttons=$(widget_buttons Toolbar) || return 1
  awk '{ print $1 + int($3 / 2), $2 + int($4 / 2) }' <<<"$buttons"
}

# Clicks tool-bar button N (1 is the leftmost), then moves the pointer off the window so that
# no tool tip covers the plot. Fails unless the bar shows TOOLBAR_BUTTONS buttons, so that a
# button added or left out cannot shift the count unseen.
TOOLBAR_BUTTONS=15
click_toolbar() {
  local buttons at
  buttons=$(toolbar_buttons) || return 1
  [ "$(wc -l <<<"$buttons")" -eq "$TOOLBAR_BUTTONS" ] ||
    fail "found $(wc -l <<<"$buttons") tool-bar buttons, expected $TOOLBAR_BUTTONS"
  at=$(sed -n "${1}p" <<<"$buttons")
  # shellcheck disable=SC2086
  xdotool mousemove $at
  xdotool click 1
  xdotool mousemove 1020 760
}

# --- dropping files (run_drop.sh) -----------------------------------------------------------
# X input tools cannot drag files: the test drag source (tests/desktop/drag_source.cpp) holds
# them, and real button and pointer events drag them from its window to the program's. It
# reports on $WORK/drag.out how the drag goes.

# start_drag_source FILE...: starts the drag source on the files (named from the files folder)
# and waits for its window, whose id it leaves in DRAG_WID.
start_drag_source() {
  local tool=$BUILD/tests/desktop/vexil-drag-source
  [ -x "$tool" ] || fail "no drag source at $tool (build the target vexil-drag-source)"
  : >"$WORK/drag.out"
  (cd "$WORK/files" &&
    exec "$tool" "$@" >"$WORK/drag.out" 2>"$WORK/drag.err" {WIDGETS_TO}>&- {WIDGETS_FROM}<&-) &
  DRAG_PID=$!
  echo "$DRAG_PID" >"$WORK/drag.pid"
  track_pid "$DRAG_PID"
  wait_for "the drag source window never appeared" find_drag_source ||
    fail "the drag source said: $(cat "$WORK/drag.err")"
}
find_drag_source() {
  kill -0 "$DRAG_PID" || return 1
  DRAG_WID=$(xdotool search --all --onlyvisible --name '^vexil drag source$' | head -n1)
  [ -n "$DRAG_WID" ]
}

drag_reported() { grep -qx "$1" "$WORK/drag.out"; }

# drop_on_plot: presses the left button in the drag source's window, moves the pointer in
# steps to the middle of the plot view and lets go there; waits for the drag source to
# report the drop. The target of a drag says whether it takes the drop only in answer to a
# motion of the pointer: so once there, the pointer moves a pixel to and fro until the drag
# source reports a "yes" that came while the pointer was inside the main window. Letting go
# before that answer would end the drag without a drop.
drop_on_plot() {
  local x y w h sx sy i
  eval "$(geometry_of "$DRAG_WID")"
  sx=$((x + w / 2)) sy=$((y + h / 2))
  eval "$(geometry_of "$VEXIL_WID")"
  DROP_BOX="$x $y $w $h"
  widget_place Plot || return 1
  DROP_X=$((x + w / 2)) DROP_Y=$((y + h / 2)) NUDGE=0
  in_drop_box "$sx $sy" && fail "the drag source covers the main window"
  xdotool mousemove "$sx" "$sy"
  xdotool mousedown 1
  wait_for "the drag never started (a press in the drag source)" drag_reported started
  for i in 1 2 3 4 5 6; do
    xdotool mousemove $((sx + (DROP_X - sx) * i / 6)) $((sy + (DROP_Y - sy) * i / 6))
  done
  wait_for "the main window never said it would take the drop" drop_accepted_here ||
    fail "the drag source's last report: $(tail -n1 "$WORK/drag.out")"
  xdotool mouseup 1
  wait_for "the drag did not end" grep -qxE 'copied|ignored' "$WORK/drag.out"
  drag_reported copied || fail "the drag ended without a drop"
}

# in_drop_box "X Y": the screen position lies inside the main window.
in_drop_box() {
  awk -v p="$1" -v b="$DROP_BOX" 'BEGIN { split(p, a, " "); split(b, r, " ")
      exit !(a[1] >= r[1] && a[1] < r[1] + r[3] && a[2] >= r[2] && a[2] < r[2] + r[4]) }'
}

# One more motion over the middle of the window; then: is the drag source's latest answer a
# "yes" given inside the main window?
drop_accepted_here() {
  xdotool mousemove $((DROP_X + NUDGE)) "$DROP_Y"
  NUDGE=$((1 - NUDGE))
  local last
  last=$(grep -E '^(accepted|refused) ' "$WORK/drag.out" | tail -n1)
  [[ $last == accepted\ * ]] && in_drop_box "${last#accepted }"
}
