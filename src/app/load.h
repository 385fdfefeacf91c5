#pragma once

#include "cmdfile/load_run.h"
#include "input/load_sink.h"

struct PlotState;

// Loads a command file: shows its path in the caption, reads it, sets the view the request
// asks for, applies the bar base, prints once when the file asked for it, sizes the main
// window when the file gave a size, and shows the title and point total in the caption and
// the y ceiling and floor (which no file sets) in their pane.
// Returns CannotOpen when the file cannot be opened, EndRequested when it asked to end the
// program (`exit` or `usage`), Loaded otherwise.
// Its messages go to `sink`, or to the status bar when the request is quiet. Its reads report
// their progress to `control` (when given), and a stop asked of it ends them where they are:
// what was read is kept, as if the files ended there, and nothing is printed.
LoadOutcome loadCommandFile(PlotState& state, const LoadRequest& request,
                            LoadSink& sink = boxSink(), LoadControl* control = nullptr);

// The same load, keeping the marks '0'..'Z' that are set before it (a load unsets them).
LoadOutcome loadKeepingMarks(PlotState& state, const LoadRequest& request,
                             LoadSink& sink = boxSink(), LoadControl* control = nullptr);
