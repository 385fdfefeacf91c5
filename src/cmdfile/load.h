#pragma once

#include <cstdint>
#include <string>

struct PlotState;

// Loads a command file: shows its path in the caption, reads it, shows the full view
// (fullView 1) or the view from before the load as far as the new data allow (0), applies the
// bar base, prints once when the file asked for it, sizes the main window when the file gave
// a size, and shows the title and point total in the caption.
// initialXStyle: the x-axis data type in force from the start of the file (0: none).
// Returns 2 when the file cannot be opened, 0 when it asked to end the program (`exit` or
// `usage`), 1 otherwise.
int loadCommandFile(PlotState& state, const std::string& path, int fullView,
                    std::int32_t initialXStyle = 0);
