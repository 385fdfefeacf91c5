#!/usr/bin/env bash
# The layer check of the window side on a small tree with one fault of each kind: it must
# fail and name exactly these, and leave alone Qt headers and what each GUI row allows (the
# programs may include every layer, the main window the session, the view ui's interface).
set -u
source_dir=$1
out=$(bash "$source_dir/scripts/check-layers" "$source_dir/tests/fixtures/layers_gui")
status=$?
# In order: a qt folder with no row; a core file including a GUI header (which the check
# once let through, the folder of platform/qt/x.h being "platform"); each GUI layer
# including the one above it (the menus in frame and the view that named the session were
# the fold between frame and ui/qt); a GUI file's header named without its folder.
expected='src/render/qt: a GUI folder missing from the layer table
src/ui/toolbar.h:4: ui may not include ui/qt/icons.h
src/platform/qt/surface.cpp:5: platform/qt may not include ui/qt/icons.h
src/ui/qt/view.cpp:3: ui/qt may not include app/session.h
src/ui/qt/view.cpp:4: ui/qt may not include frame/user_menu.h
src/frame/window.cpp:3: frame may not include app/qt/file_watch.h
src/frame/window.cpp:9: project headers are included by folder/name: #include "window_moc.cpp"'
if [ "$status" -ne 1 ]; then
    echo "expected status 1, got $status"
    exit 1
fi
if [ "$(sort <<<"$out")" != "$(sort <<<"$expected")" ]; then
    echo "expected:"
    echo "$expected"
    echo "got:"
    echo "$out"
    exit 1
fi
echo "the layer check finds every planted fault of the window side"
