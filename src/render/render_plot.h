#pragma once

#include <string>

#include "model/geometry.h"

class Canvas;
struct PlotState;

// Draws the whole plot into `area`: the background with a one-pixel outline in the
// canvas's current pen, the frame when there are objects, and every object clipped to the
// plot rectangle, which is stored in plotRect. The canvas's brush and clip are restored.
// Always returns 1.
int renderPlot(PlotState& state, Canvas& dc, const Rect& area);

// Prints the current view on one page. direct: the default printer, no dialog. The job is
// named by the first 31 bytes of `caption`. With no objects it only says "Nothing to
// print.". The page has a white background, margins of 3 % of its width and height, pens
// scaled by the page height / 1000 and labels up to 70 pixels high.
void printPlot(PlotState& state, bool direct, const std::string& caption);

// The job name for a caption: its first 31 bytes, without a UTF-8 sequence cut in half.
std::string printDocumentName(const std::string& caption);
