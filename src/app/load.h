#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cmdfile/plot_command.h"

struct PlotState;

// What to load and how.
struct LoadRequest {
    std::string path;
    // 1: the full view; 0: the view from before the load as far as the new data allow.
    int fullView = 1;
    // The x-axis data type in force from the start of the file (0: none).
    std::int32_t initialXStyle = 0;
    // A title that the caption shows in place of the file's (-t on the command line).
    std::optional<std::string> titleOverride;
    // The starting values of the first object (-s and -c on the command line).
    FirstObjectStart firstObject = {};
    // Whether a `print` line prints and a `usage` line writes the manual: only on the loads
    // the user asked for (start-up, Open, Reload), never on a reload that a change of the
    // files set off. `usage` still counts as a request to end the program either way.
    bool printAllowed = true;
    // Whether a data file that has only grown since the last load is read from where that
    // load stopped instead of whole: only on a reload that a change of the files set off
    // (Reload, which the user asks for, reads every file whole).
    bool takeUpAppends = false;
    // Whether an object whose data file is missing or empty now, where its last read found
    // lines, keeps the points of that read (a file caught in the middle of being saved): only
    // on a reload that a change of the files set off.
    bool keepThroughGaps = false;
    // Whether an object whose data came from a stream keeps the points read from it: on the
    // reloads (Reload and those a change set off), not when a file is opened.
    bool keepStreams = false;
};

// Loads a command file: shows its path in the caption, reads it, sets the view the request
// asks for, applies the bar base, prints once when the file asked for it, sizes the main
// window when the file gave a size, and shows the title and point total in the caption and
// the y ceiling and floor (which no file sets) in their pane.
// Returns 2 when the file cannot be opened, 0 when it asked to end the program (`exit` or
// `usage`), 1 otherwise.
int loadCommandFile(PlotState& state, const LoadRequest& request);

// The same load, keeping the marks '0'..'Z' that are set before it (a load unsets them).
int loadKeepingMarks(PlotState& state, const LoadRequest& request);
