#!/usr/bin/env bash
# The layer check on a small tree with one fault of each kind: it must fail and name exactly
# these, and leave alone what the table allows, GUI folders and standard headers.
set -u
source_dir=$1
out=$(bash "$source_dir/scripts/check-layers" "$source_dir/tests/fixtures/layers")
status=$?
expected='src/extra: a core folder missing from the layer table
src/model/upward.h:3: model may not include app/caption.h
src/platform/seam.h:4: platform may not include model/plot_state.h
src/render/mixed.h:5: project headers are included by folder/name: #include "local.h"
src/util/uses_qt.cpp:1: core file includes Qt: #include <QString>'
if [ "$status" -ne 1 ]; then
    echo "expected status 1, got $status"
    exit 1
fi
if [ "$(sort <<<"$out")" != "$expected" ]; then
    echo "expected:"
    echo "$expected"
    echo "got:"
    echo "$out"
    exit 1
fi
echo "the layer check finds every planted fault"
