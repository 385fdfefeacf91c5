#pragma once

#include "cmdfile/load_run.h"
#include "input/load_sink.h"

struct PlotState;

// Loads a command file: shows its path in the caption, reads it, sets the view the request
// asks for, applies the bar base, prints once when the file asked for it, sizes the main
// window when the file gave a size, and shows the title and point total in the caption and
// the y ceiling and floor (which no file sets) in their pane.
// Returns 2 when the file cannot be opened, 0 when it asked to end the program (`exit` or
// `usage`), 1 otherwise.
// Its messages go to `sink`, or to the status bar when the request is quiet.
int loadCommandFile(PlotState& state, const LoadRequest& request, LoadSink& sink = boxSink());

// The same load, keeping the marks '0'..'Z' that are set before it (a load unsets them).
int loadKeepingMarks(PlotState& state, const LoadRequest& request, LoadSink& sink = boxSink());
