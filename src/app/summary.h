#pragma once

#include <string>

struct PlotState;

// One JSON object that describes what a load left in the state, for scripts and tests:
// the title and caption, the x-axis data type, the counts, the extents and the view (world
// units), the background colour and grid-line counts, and the live objects with their
// settings and first and last points. Colours are "RRGGBB" hex strings; a value that is not
// finite (the extents of a file without data) is null.
std::string loadSummaryJson(const PlotState& state, const std::string& caption);
