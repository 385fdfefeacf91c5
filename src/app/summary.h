#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/color.h"

struct FrameLayout;
struct PlotState;

// What a load left in the state, for scripts and tests: the title and caption, the x-axis
// data type, the counts, the extents and the view (world units), the background colour and
// grid-line counts, and the live objects with their settings and first and last points.
// Words are the command language's own ("xtime", "line", "thick"; "unknown" for a code
// without one).
struct LoadSummary {
    struct Window {
        double xFrom = 0, xTo = 0, yFrom = 0, yTo = 0;
    };
    struct Point {
        double x = 0, y = 0;
    };
    // An axis label of the drawing: its text, the top-left corner of its text cell and the
    // column (x) or row (y) of its tick, in pixels of the picture (at scale 1).
    struct Label {
        std::string text;
        std::int32_t left = 0, top = 0, at = 0;
    };
    struct Object {
        std::string title;
        std::string type;
        Color color = 0;
        std::int32_t visible = 0;
        std::int32_t pointCount = 0;
        std::string dotSize, lineWidth, lineStyle;
        std::int32_t square = 0, lineDot = 0;
        std::int32_t xColumn = 0, yColumn = 0;
        std::optional<std::int32_t> sizeColumn, colorColumn;  // none: no such column
        std::optional<Point> first, last;                     // none: no points
    };

    std::string plotTitle;
    std::string caption;
    std::string xStyle;
    std::int32_t objectCount = 0, totalPoints = 0;
    std::int32_t printRequests = 0, exitRequests = 0;
    Window extents, view;
    Color backgroundColor = 0;
    std::int32_t xGridLines = 0, yGridLines = 0;
    // The drawing's style ("classic" or "readable"), its axis titles ("" when none) and its
    // labels, x left to right, y bottom to top; none until a drawing is noted (noteDrawing).
    std::string style = "classic";
    std::string xTitle, yTitle;
    std::vector<Label> xLabels, yLabels;
    std::vector<Object> objects;
};

LoadSummary makeLoadSummary(const PlotState& state, const std::string& caption);

// Takes the style's name, the titles and the labels of a drawing from the layout it left.
void noteDrawing(LoadSummary& summary, const FrameLayout& layout, bool readable);

// The summary as one JSON object, two-space indented, one line per object and one per axis's
// labels, keys in the order of the struct. Colours are "RRGGBB" hex strings; a value that is not
// finite (the extents of a file without data) is null; titles and paths are read as displayText
// reads them.
std::string loadSummaryJson(const LoadSummary& summary);
