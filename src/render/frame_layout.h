#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/color.h"
#include "model/geometry.h"
#include "model/plot_types.h"
#include "platform/canvas.h"

// What a plot is drawn on. The surface decides the label font bound, the background and the
// pen scale: a page is white, allows labels up to 70 pixels high and widens object pens with
// its resolution; the screen (and an image made as the view paints) keeps the plot's
// background and labels of at most 19 pixels.
enum class Surface { Screen, Page };

// One label of an axis as it was drawn: its text, the top-left corner of its text cell and the
// column (x axis) or row (y axis) of the grid line or tick it belongs to, in pixels.
struct AxisLabel {
    std::string text;
    std::int32_t left = 0, top = 0;
    std::int32_t at = 0;
};

// The layout of the last drawing on one surface: margins in pixels, the plot rectangle, the
// label font. Each surface keeps its own, for as long as it is drawn on: the view for the
// screen, a print job for its page; the font is made again only when its height changes.
struct FrameLayout {
    std::int32_t leftMargin = 0, topMargin = 0;
    Rect plotRect;
    bool hasGraphFont = false;
    FontSpec graphFont;                              // what the label font was asked as
    FontSpec graphFontDesc;                          // its description; height positions the labels
    std::int32_t labelWidth = 10, labelHeight = 10;  // extent of "9999.999"
    std::int32_t fontHeight = -1;
    std::int32_t maxFontHeight = 19;  // 19 on the screen, 70 on a printed page
    TimeDetail timeLabelDetail = TimeDetail::Seconds;
    // Pixels added to every object's screen x: half a day on a date axis with x grid lines,
    // else 0. Set by the frame's drawing, read by the objects drawn after it.
    std::int32_t dateOffsetX = 0;
    Color textBackColor = makeColor(240, 240, 240);  // behind the labels: the background drawn
    // The labels the last drawing wrote, left to right and bottom to top; the axis titles the
    // readable style wrote ("" when none).
    std::vector<AxisLabel> xLabels, yLabels;
    std::string xTitle, yTitle;
};
