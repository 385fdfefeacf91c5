#pragma once

#include <cstdint>
#include <string>

#include "cmdfile/command_file.h"
#include "cmdfile/load_run.h"
#include "input/load_sink.h"

// Reads a command file as a plain load does (the x-axis data type given, if any, in force
// from the start), its messages going to `sink`.
inline LoadOutcome readCommandFileAt(PlotState& state, const std::string& path,
                                     std::int32_t initialXStyle = 0, LoadSink& sink = boxSink()) {
    LoadRequest request;
    request.path = path;
    request.initialXStyle = initialXStyle;
    LoadRun run(request, sink);
    return readCommandFile(state, run);
}
