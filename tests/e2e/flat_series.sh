#!/usr/bin/env bash
# Series whose values are all equal, in y, in x, or a single point, rendered by vexil-render:
# each must put pixels of its colour (0000FF) on the image. Guards the fault where the full
# view of such a series had zero height or width, so no scale, and nothing was drawn.
#   flat_series.sh BUILD_DIR FIXTURES_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
fixtures=$2/flat
export TZ=UTC QT_QPA_PLATFORM=offscreen
command -v convert >/dev/null || { echo "FAIL: convert (imagemagick) is missing"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vexil-flat.XXXXXX")
trap 'rm -rf "$work"' EXIT

failed=0
# name: the fewest pixels of the colour the image must hold
for check in flat_line:100 single_point:4 flat_x:100; do
  name=${check%%:*}
  least=${check#*:}
  if ! "$build/vexil-render" --size 400x300 "$fixtures/$name.cmd" "$work/$name.png" \
      2>"$work/$name.err"; then
    echo "FAIL $name: vexil-render failed: $(cat "$work/$name.err")"
    failed=1
    continue
  fi
  # Pixels of exactly 0000FF become white, all others black; the mean counts the white ones.
  count=$(convert "$work/$name.png" -alpha off -fill black +opaque '#0000FF' -fill white \
    -opaque '#0000FF' -colorspace Gray -format '%[fx:round(mean*w*h)]' info:)
  if [ "${count:-0}" -lt "$least" ]; then
    echo "FAIL $name: $count pixels of the series' colour, expected at least $least"
    failed=1
  else
    echo "ok $name: $count pixels"
  fi
done
exit $failed
