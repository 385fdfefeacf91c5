#pragma once

#include "model/geometry.h"
#include "render/frame_layout.h"
#include "render/plot_frame.h"
#include "render/plot_style.h"

class Canvas;
struct PlotState;

// The frame of the readable style: margins in the style's colour, the plot rectangle on the
// plot's background and outlined, grid lines at round values (axis_ticks), ticks outside the
// rectangle, labels in the style's font and colour (x centred under their ticks, y right-aligned
// beside theirs), and the axis titles where the shown objects' column names are known: the x
// title centred under the labels, the y title above the axis. A grid count of 0 leaves that
// axis without ticks and labels, as in the default style; both 0 draw nothing.
//
// Replaces `area` by the plot rectangle and keeps the labels and titles in the layout; its
// dateOffsetX is 0 (the ticks stand at the instants themselves). `fontScale` multiplies the
// style's font height (a page's resolution). Returns the steps for the step panes.
FrameSteps drawReadableFrame(const PlotState& state, FrameLayout& layout, Canvas& dc, Rect& area,
                             const PlotStyle& style, double fontScale);

// The legend: one row for each shown object that has a title, a swatch of its colour and its
// title, in a box at the top right corner of `plot`. Rows that do not fit in the rectangle's
// height are left out, and so is a box wider than the rectangle.
void drawLegend(const PlotState& state, Canvas& dc, const Rect& plot, const PlotStyle& style,
                double fontScale);

// The axis titles the readable style shows: the x and y column names of the first shown
// object that has them ("" when none has).
void axisTitles(const PlotState& state, std::string& xTitle, std::string& yTitle);
