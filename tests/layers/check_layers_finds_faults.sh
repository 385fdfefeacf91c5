#!/usr/bin/env bash
# The layer check on a small tree with one fault of each kind: it must fail and name exactly
# these, and leave alone what the table allows, GUI folders, standard headers and the system's
# headers in the folder that implements the files seam (platform/posix).
set -u
source_dir=$1
out=$(bash "$source_dir/scripts/check-layers" "$source_dir/tests/fixtures/layers")
status=$?
expected='src/extra: a core folder missing from the layer table
src/input/uses_os.cpp:3: system header outside the platform folder: #include <sys/stat.h>
src/input/uses_os.cpp:4: system header outside the platform folder: #include <unistd.h>
src/input/uses_os.cpp:5: system header outside the platform folder: #include <windows.h>
src/model/upward.h:3: model may not include app/caption.h
src/platform/files.h:4: platform/files.h may not include model/geometry.h
src/platform/posix/files.cpp:8: platform/posix may not include util/text.h
src/platform/seam.h:4: platform may not include model/plot_state.h
src/render/mixed.h:5: project headers are included by folder/name: #include "local.h"
src/render/win32: a core folder missing from the layer table
src/util/opens.cpp:4: util may not include platform/host.h
src/util/uses_qt.cpp:1: core file includes Qt: #include <QString>'
if [ "$status" -ne 1 ]; then
    echo "expected status 1, got $status"
    exit 1
fi
if [ "$(LC_ALL=C sort <<<"$out")" != "$expected" ]; then
    echo "expected:"
    echo "$expected"
    echo "got:"
    echo "$out"
    exit 1
fi
echo "the layer check finds every planted fault"
