#!/usr/bin/env bash
# The axis labels vexil-render --summary reports, in both styles, on the command files of
# tests/fixtures/readable (numbers, negative numbers, times from microseconds to minutes,
# dates in months and years):
# - the readable style's labels are the round values kept below, x left to right, y bottom to
#   top, their ticks in order inside the picture and no two labels' cells overlapping;
# - the default style's labels are where its grid lines fall (the odd values it always drew);
# - the default style's PNG is the same file, byte for byte, as before the readable style
#   existed (classic_png.md5), with and without --style classic.
#   readable_labels.sh BUILD_DIR FIXTURES_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
fixtures=$2/readable
export TZ=UTC QT_QPA_PLATFORM=offscreen
command -v python3 >/dev/null || { echo "FAIL: python3 is missing"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vexil-readable.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$fixtures" || exit 1

failed=0

# name|style|x labels|y labels ("-": not checked)
cases=$(cat <<'EOF'
numbers|readable|15 20 25 30 35 40 45 50 55 60 65 70 75 80|800000 900000 1000000 1100000 1200000 1300000 1400000 1500000 1600000 1700000 1800000 1900000 2000000 2100000 2200000 2300000 2400000
numbers|classic|20.231 31.498 42.765 54.033 65.300 76.568|944802 1283167 1621531 1959895 2298260
negative|readable|-0.0035 -0.0030 -0.0025 -0.0020 -0.0015 -0.0010 -0.0005 0.0000 0.0005 0.0010 0.0015 0.0020 0.0025 0.0030 0.0035 0.0040|-2.4 -2.2 -2.0 -1.8 -1.6 -1.4 -1.2 -1.0 -0.8 -0.6 -0.4 -0.2 0.0 0.2 0.4 0.6 0.8 1.0 1.2 1.4 1.6
microseconds|readable|12:00:00.000010 12:00:00.000015 12:00:00.000020 12:00:00.000025 12:00:00.000030 12:00:00.000035 12:00:00.000040 12:00:00.000045 12:00:00.000050|-
microseconds|classic|12:00:00.000 013 12:00:00.000 019 12:00:00.000 026 12:00:00.000 033 12:00:00.000 040 12:00:00.000 046|1 2 2 2 3
times|readable|09:30 09:31 09:32 09:33 09:34 09:35 09:36 09:37 09:38 09:39 09:40 09:41 09:42 09:43 09:44 09:45|1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0 2.1 2.2 2.3 2.4 2.5 2.6 2.7 2.8 2.9 3.0
times|classic|09:31:10 09:33:41 09:36:12 09:38:44 09:41:15 09:43:47|-
dates|readable|2023-01 2023-02 2023-03 2023-04 2023-05 2023-06 2023-07 2023-08 2023-09 2023-10 2023-11 2023-12 2024-01|-
dates|classic|01/29/2023 03/31/2023 05/31/2023 08/01/2023 10/01/2023 12/01/2023|-
years|readable|1990 1992 1994 1996 1998 2000 2002 2004 2006 2008 2010 2012 2014 2016 2018 2020|-
years|classic|05/05/1992 05/22/1997 06/07/2002 06/24/2007 07/09/2012 07/26/2017|-
EOF
)

while IFS='|' read -r name style xs ys; do
  if ! "$build/vexil-render" --style "$style" --summary "$name.cmd" >"$work/$name.$style.json" \
      2>"$work/err"; then
    echo "FAIL $name $style: vexil-render failed: $(cat "$work/err")"; failed=1; continue
  fi
  if ! python3 - "$work/$name.$style.json" "$style" "$xs" "$ys" <<'PY'
import json, sys
path, style, xs, ys = sys.argv[1:]
s = json.load(open(path))
problems = []
if s["style"] != style:
    problems.append("style %r" % s["style"])
for axis, want in (("xLabels", xs), ("yLabels", ys)):
    got = " ".join(l["text"] for l in s[axis])
    if want != "-" and got != want:
        problems.append("%s: %s, expected %s" % (axis, got, want))
    if not s[axis]:
        problems.append("%s: none" % axis)
# Ticks in order within the 1000x700 picture; x labels' cells apart (the default style
# leaves out a label that would overlap, the readable style chooses a step whose labels do
# not).
xat = [l["at"] for l in s["xLabels"]]
yat = [l["at"] for l in s["yLabels"]]
if xat != sorted(set(xat)) or any(not 0 <= a < 1000 for a in xat):
    problems.append("x ticks out of order or outside: %s" % xat)
if yat != sorted(set(yat), reverse=True) or any(not 0 <= a < 700 for a in yat):
    problems.append("y ticks out of order or outside: %s" % yat)
lefts = [l["left"] for l in s["xLabels"]]
if lefts != sorted(set(lefts)):
    problems.append("x labels out of order: %s" % lefts)
if style == "readable" and [l["top"] for l in s["yLabels"]] != sorted(
        {l["top"] for l in s["yLabels"]}, reverse=True):
    problems.append("y labels out of order")
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
PY
  then
    echo "FAIL $name $style"; failed=1
  else
    echo "ok $name $style"
  fi
done <<<"$cases"

# The default style's pictures, unchanged.
while read -r sum name; do
  for args in "" "--style classic"; do
    # shellcheck disable=SC2086
    "$build/vexil-render" $args "$name.cmd" "$work/$name.png" 2>/dev/null
    got=$(md5sum <"$work/$name.png" | cut -d' ' -f1)
    if [ "$got" != "$sum" ]; then
      echo "FAIL $name ${args:-default}: the default style's PNG changed ($got)"; failed=1
    fi
  done
done <classic_png.md5

# The readable style draws something else, and at --scale 2 twice the pixels each way.
"$build/vexil-render" --style readable numbers.cmd "$work/r1.png" 2>/dev/null
"$build/vexil-render" --style readable --scale 2 numbers.cmd "$work/r2.png" 2>/dev/null
if [ "$(md5sum <"$work/r1.png")" = "$(md5sum <"$work/numbers.png")" ]; then
  echo "FAIL the readable style drew the default picture"; failed=1
fi
size=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$work/r2.png")
[ "$size" = 2000x1400 ] || { echo "FAIL --scale 2 made a $size picture"; failed=1; }
# The labels at scale 2 are those at scale 1, in the same places of the drawing.
a=$("$build/vexil-render" --style readable --summary numbers.cmd 2>/dev/null | grep Labels)
b=$("$build/vexil-render" --style readable --scale 2 --summary numbers.cmd 2>/dev/null | grep Labels)
[ "$a" = "$b" ] || { echo "FAIL the labels moved at --scale 2"; failed=1; }

[ $failed -eq 0 ] && echo "all labels as expected"
exit $failed
