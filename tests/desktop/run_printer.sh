#!/usr/bin/env bash
# shellcheck disable=SC2016  # the rows are shell text run by run_case: their $ expand then
# Printing to a real printer: a private CUPS server with a cups-pdf queue as its default
# printer, reached through CUPS_SERVER, so the machine's own printing is left alone. The
# queue turns each job into a PDF, whose pages are then checked by their pixels.
# Needs root (cups-pdf's backend and cupsd run as root); without it the test is skipped.
# Usage: run_printer.sh BUILD_DIR SOURCE_DIR
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: printing to a real printer needs root (cupsd and the cups-pdf backend)"
  exit 77
fi
need_tools cupsd lpadmin lpstat pdfinfo pdftoppm
[ -x /usr/lib/cups/backend/cups-pdf ] || fail "no cups-pdf backend (run scripts/install-deps)"

desktop_begin "$1" "$2"

# --- the private print server ---------------------------------------------------------------

CUPS_DIR=$WORK/cups
export CUPS_SERVER=$CUPS_DIR/cups.sock
start_cups() {
  mkdir -p "$CUPS_DIR"/{etc/ppd,spool/tmp,cache,state,log}
  chmod 755 "$CUPS_DIR" "$CUPS_DIR"/etc
  cat >"$CUPS_DIR/etc/cupsd.conf" <<EOF
Listen $CUPS_SERVER
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
EOF
  cat >"$CUPS_DIR/etc/cups-files.conf" <<EOF
ServerRoot $CUPS_DIR/etc
RequestRoot $CUPS_DIR/spool
TempDir $CUPS_DIR/spool/tmp
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
ErrorLog $CUPS_DIR/log/error_log
AccessLog $CUPS_DIR/log/access_log
PageLog $CUPS_DIR/log/page_log
EOF
  /usr/sbin/cupsd -f -c "$CUPS_DIR/etc/cupsd.conf" -s "$CUPS_DIR/etc/cups-files.conf" \
    >"$CUPS_DIR/log/cupsd.out" 2>&1 &
  echo $! >"$CUPS_DIR/cupsd.pid"
  track_pid $!
  wait_for "cupsd did not start:
$(cat "$CUPS_DIR"/log/* 2>/dev/null)" cups_answers
}

cups_answers() { lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; }

stop_cups() {
  end_process "$(cat "$CUPS_DIR/cupsd.pid")"
  wait_for "cupsd still answers after being stopped" not cups_answers
}

# Each row starts from a running server, whatever the row before it left.
cups_running() { cups_answers || start_cups; }

start_cups
lpadmin -p VexilPDF -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -E
lpadmin -d VexilPDF
wait_for "the queue is not the default printer" sh -c 'lpstat -d | grep -q VexilPDF'

# cups-pdf writes into the Out folder of its configuration, in the home of the job's owner.
PDF_OUT=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | tail -n1)
PDF_OUT=${PDF_OUT:-'${HOME}/PDF'}
PDF_OUT=${PDF_OUT//\$\{HOME\}/$(getent passwd "$(id -un)" | cut -d: -f6)}
PDF_OUT=${PDF_OUT//\$\{USER\}/$(id -un)}
mkdir -p "$PDF_OUT"
ls "$PDF_OUT" >"$WORK/pdf-before"
trap 'remove_new_pdfs; desktop_end' EXIT

# The PDFs the queue wrote since the test started.
new_pdfs() {
  local f
  for f in "$PDF_OUT"/*; do
    [ -e "$f" ] || continue
    grep -qxF -- "${f##*/}" "$WORK/pdf-before" || echo "$f"
  done
}
remove_new_pdfs() {
  local f
  new_pdfs | while read -r f; do rm -f "$f"; done
}

# The queue is idle and every new PDF is complete.
printed() {
  local n=$1 f
  [ -z "$(lpstat -o)" ] || return 1
  [ "$(new_pdfs | grep -c .)" -eq "$n" ] || return 1
  for f in $(new_pdfs); do pdfinfo "$f" >/dev/null || return 1; done
}

# --- checks of a printed page ---------------------------------------------------------------

# one_landscape_page_with COLOUR: the one new PDF has one page with a white border, and the
# plot (a flat line of COLOUR from the left of the plot to its right) lies along the sheet's
# long side: a landscape plot, whether the sheet itself is landscape or the plot is turned
# on a portrait sheet as a printer does.
one_landscape_page_with() {
  local f w h lw lh corner
  f=$(new_pdfs)
  [ "$(pdfinfo "$f" | awk '/^Pages:/{print $2}')" = 1 ] || fail "$(pdfinfo "$f" | grep Pages)"
  pdftoppm -r 50 -png -singlefile "$f" "$WORK/page" 2>/dev/null
  read -r w h < <(convert "$WORK/page.png" -format '%w %h\n' info:)
  corner=$(convert "$WORK/page.png" -depth 8 -format '%[hex:p{2,2}]' info:)
  [ "${corner:0:6}" = FFFFFF ] || fail "the page's margin is #$corner, not white"
  [ "$(convert "$WORK/page.png" -colorspace Gray -format '%[fx:mean>0.9]' info:)" = 1 ] ||
    fail "the page is not mostly white"
  # The rasteriser smooths edges: near shades of the colour count as the colour.
  read -r lw lh < <(convert "$WORK/page.png" -depth 8 -fuzz 30% -fill white +opaque "#$1" \
    -trim -format '%w %h\n' info: 2>/dev/null)
  [ "$lw" -gt 1 ] || [ "$lh" -gt 1 ] || fail "no pixel of the plot's #$1"
  if [ "$w" -gt "$h" ]; then
    [ "$lw" -gt $((4 * lh)) ] || fail "on a ${w}x${h} sheet the line spans ${lw}x${lh}"
  else
    [ "$lh" -gt $((4 * lw)) ] || fail "on a ${w}x${h} sheet the line spans ${lw}x${lh}"
  fi
}

# --- the table ------------------------------------------------------------------------------

run_case "a print + exit file prints one landscape white page showing the plot, and ends" '
  use_files batch_print.cmd
  remove_new_pdfs
  cups_running
  launch batch_print.cmd
  ends_cleanly
  wait_for "no complete PDF from the queue" printed 1
  one_landscape_page_with FF0000'

run_case "a file with print (and no exit) prints at the start and again at each reload" '
  use_files print_only.cmd
  remove_new_pdfs
  cups_running
  start_vexil print_only.cmd
  wait_for "no complete PDF after the start" printed 1
  keys F5
  wait_for "no second PDF after the reload" printed 2
  keys alt+F4
  ends_cleanly'

# Print to File proposes a file (the command file's name with .pdf); the default printer stays
# the dialog's choice all the same.
run_case "Print from the menu, accepted at once, prints on the default printer, not to a file" '
  use_files print_only.cmd
  remove_new_pdfs
  cups_running
  start_vexil print_only.cmd
  wait_for "no complete PDF after the start" printed 1
  keys ctrl+p
  dialog_opens Print
  keys Return
  wait_for "no second PDF from the queue" printed 2
  [ ! -e "$WORK/files/print_only.pdf" ] || fail "the page went to the proposed file"
  keys alt+F4
  ends_cleanly'

run_case "offscreen, with the print server stopped: says Could not start print job. and ends" '
  use_files batch_print.cmd
  remove_new_pdfs
  stop_cups
  QT_QPA_PLATFORM=offscreen launch batch_print.cmd
  ends_cleanly
  grep -qF "Could not start print job." "$WORK/vexil.err" ||
    fail "no such message; the program wrote: $(cat "$WORK/vexil.err")"'

run_case "on the display, with the print server stopped: a box that ends the run when closed" '
  use_files batch_print.cmd
  remove_new_pdfs
  stop_cups
  launch batch_print.cmd
  wait_for "no message box appeared" find_any_window
  xdotool windowactivate --sync "$VEXIL_WID" >/dev/null 2>&1 || true
  wait_for "the box never took the focus" is_focused "$VEXIL_WID"
  keys Return
  ends_cleanly
  [ -z "$(new_pdfs)" ] || fail "a page was printed with the server stopped"'

run_case "with no display at all, a print + exit file prints one page and ends" '
  use_files batch_print.cmd
  remove_new_pdfs
  cups_running
  NO_DISPLAY=1 launch batch_print.cmd
  ends_cleanly
  wait_for "no complete PDF from the queue" printed 1
  one_landscape_page_with FF0000'

run_case "with no display and the print server stopped: says Could not start print job. and ends" '
  use_files batch_print.cmd
  remove_new_pdfs
  stop_cups
  NO_DISPLAY=1 launch batch_print.cmd
  ends_cleanly
  grep -qF "Could not start print job." "$WORK/vexil.err" ||
    fail "no such message; the program wrote: $(cat "$WORK/vexil.err")"'

desktop_summary
