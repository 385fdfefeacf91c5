#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/plot_types.h"
#include "render/frame_layout.h"
#include "render/object_draw.h"  // truncToPixels, shared with the object drawer

class Canvas;
struct Pen;
struct PlotState;

// The frame of every drawing: label font, margins, plot rectangle, grid lines with their
// axis ticks, axis labels and the texts of the grid steps; and the world-to-screen mapping
// of the plot rectangle.

// The texts of the grid steps, for the status bar's two step panes; empty for an axis
// without grid lines.
struct FrameSteps {
    std::string x;
    std::string y;
};

// Lays out and draws the frame into `area` and replaces `area` by the plot rectangle.
// Writes the layout's font and margins (the plot rectangle is the caller's to keep); leaves
// the label text colour and the layout's textBackColor set on the canvas, and its pen and
// font as they were. With both grid counts 0 nothing is drawn and the whole area is the
// plot rectangle. The labels written are kept in the layout's xLabels and yLabels.
FrameSteps drawFrame(const PlotState& state, FrameLayout& layout, Canvas& dc, Rect& area);

// Replaces the label font by a thin fixed-pitch face `height` pixels high and measures
// labelWidth and labelHeight on it. When the canvas has no such font, "NO Graph font
// found" is shown once per process and the canvas's current font serves instead.
void makeGraphFont(FrameLayout& layout, Canvas& dc, int height);

// Vertical grid lines over the whole height of `area` and the x labels along its bottom.
// `step` and `xFrom` in world units, `xScale` in pixels per world unit, `leftMargin` in
// pixels. Leaves the canvas's pen set to one of the two pens given. The labels written are
// appended to `drawn` when one is given.
void drawXGrid(const PlotState& state, const FrameLayout& layout, Canvas& dc, const Rect& area,
               double step, double xFrom, const Pen& axisPen, const Pen& gridPen, double xScale,
               int leftMargin, std::vector<AxisLabel>* drawn = nullptr);

// The bottom line, the horizontal grid lines and the y labels at the left edge of `area`.
// `yFrom` is the bottom of the window the axes were laid out for. Leaves the canvas's pen
// set to one of the two pens given. The labels written are appended to `drawn` when one is given.
void drawYGrid(const PlotState& state, const FrameLayout& layout, Canvas& dc, const Rect& area,
               double step, double yFrom, const Pen& axisPen, const Pen& gridPen, double yScale,
               int bottomMargin, std::vector<AxisLabel>* drawn = nullptr);

// The text of the x step for its pane; sets the layout's timeLabelDetail and dateOffsetX
// (half a day in pixels on a date axis).
std::string showXStep(const PlotState& state, FrameLayout& layout, double step, double xScale);

// The text of the y step for its pane.
std::string yStepText(double step);

// Pixels per world unit for `pixels` across a window `extent` wide. A window of zero or
// non-finite extent has no usable scale: the result is then 0, and everything on that axis
// maps onto the rectangle's edge.
double axisScale(int pixels, double extent);

// The world-to-screen mapping of a plot rectangle and a world window. Pixel offsets are
// clamped as the object drawer clamps them (truncToPixels), so both agree on every point.
struct ScreenMap {
    Rect plotRect;
    double xFrom = 0, yFrom = 0;    // lower-left corner of the window, world units
    double xScale = 0, yScale = 0;  // pixels per world unit; 0: no usable scale
    std::int32_t dateOffsetX = 0;   // pixels added to every screen x
};

ScreenMap makeScreenMap(const Rect& plotRect, double xFrom, double xTo, double yFrom, double yTo,
                        std::int32_t dateOffsetX);

// The mapping the objects were last drawn with: the layout's plotRect and dateOffsetX, and
// the view they were drawn against.
ScreenMap currentScreenMap(const FrameLayout& layout, const ViewWindow& view);

// Screen column of world x: plotRect.left + trunc((x - xFrom) * xScale) + dateOffsetX, with
// the view's right edge on the last column inside (screenColumn).
inline int toScreenX(const ScreenMap& m, double x) {
    return screenColumn(m.plotRect.left, m.plotRect.width(), (x - m.xFrom) * m.xScale) +
           m.dateOffsetX;
}

// Screen row of world y; the y axis points up, so larger y give smaller rows. The view's
// lowest pixel band lies on the last row inside (screenRow).
inline int toScreenY(const ScreenMap& m, double y) {
    return screenRow(m.plotRect.bottom, (y - m.yFrom) * m.yScale);
}

// World x of a pixel column (dateOffsetX is not taken back). Without a usable scale every
// column reads as xFrom.
inline double toWorldX(const ScreenMap& m, int column) {
    if (m.xScale == 0) return m.xFrom;
    return m.xFrom + (column - m.plotRect.left) / m.xScale;
}

// World y of a pixel row. Without a usable scale every row reads as yFrom.
inline double toWorldY(const ScreenMap& m, int row) {
    if (m.yScale == 0) return m.yFrom;
    return m.yFrom + (m.plotRect.bottom - row) / m.yScale;
}
