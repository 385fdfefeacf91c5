#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts every file in place, and the installed vexil
# runs: `vexil -h` writes the same manual as the built one, with no display.
#   install.sh BUILD_DIR FIXTURES_DIR
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! cmake --install "$build" --prefix "$prefix" >/dev/null; then
  echo "FAIL: cmake --install failed"; exit 1
fi
failed=0
for f in bin/vexil bin/vexil-render share/applications/vexil.desktop \
         share/icons/hicolor/scalable/apps/vexil.svg share/man/man1/vexil.1; do
  if [ ! -s "$prefix/$f" ]; then echo "FAIL: $f not installed"; failed=1; fi
done
if ! diff <(env -u DISPLAY "$prefix/bin/vexil" -h) <(env -u DISPLAY "$build/vexil" -h) >/dev/null; then
  echo "FAIL: the installed vexil -h differs from the built one"; failed=1
fi
if ! desktop-file-validate "$prefix/share/applications/vexil.desktop"; then
  echo "FAIL: the desktop entry does not validate"; failed=1
fi
if ! grep -q 'xtimemilli    - x axis data type' "$prefix/share/man/man1/vexil.1"; then
  echo "FAIL: the manual page does not carry the usage text"; failed=1
fi
[ $failed -eq 0 ] && echo "installed: every file in place, vexil -h runs"
exit $failed
