#pragma once

#include <cmath>
#include <cstdint>

#include "model/color.h"
#include "model/geometry.h"
#include "model/plot_types.h"

class Canvas;
struct PlotObject;

// What a drawing of the objects is given besides the canvas and the plot rectangle: the world
// window they are drawn against (the view), the pixels added to every screen x (half a day on
// a date axis with grid lines, from the frame's layout) and the multiplier of object pen
// widths (> 1 on a printed page).
struct PaintInputs {
    DrawWindow window;
    std::int32_t dateOffsetX = 0;
    double penScale = 1.0;
};

// What one drawing of one object works with: made by drawObject for that drawing and handed
// to the pieces below; it means nothing once the drawing is done.
struct ObjectPaint {
    Canvas* drawDC = nullptr;
    Rect drawRect;                  // the plot rectangle
    DrawWindow window;              // the world window drawn against
    std::int32_t dateOffsetX = 0;   // pixels added to every screen x
    double penScale = 1.0;          // multiplier of object pen widths
    double xScale = 0, yScale = 0;  // pixels per data unit
    std::int32_t penWidth = 0;      // the object's pen, scaled by penScale
    std::int32_t penStyle = 0;      // a PenStyle code
    Color penColor = 0;             // colour of the pen in force; point colours switch it
};

// Draws one object into the plot rectangle, against inputs.window. Returns the paint record as
// the drawing left it (all zero when nothing was drawn).
ObjectPaint drawObject(PlotObject& object, Canvas& dc, const Rect& plotRect,
                       const PaintInputs& inputs);

// --- The pieces of drawObject, for its tests and for callers that draw a single part. ---
// All of them take the paint record set up as drawObject sets it up before it calls them.

// Index of the first point to visit. Series under 100 points and series not sorted by x
// start at 0; otherwise a binary search finds a point at most a few indexes before the
// first one at or right of max(left edge - 20000 world units, x minimum of the last load),
// then steps back until the point is not right of the view's left edge (window.xFrom), so
// that the segment entering the view is drawn.
std::int32_t findFirstVisible(const PlotObject& object, const DrawWindow& window);

// px before the first point of a walk: a column no point is expected on.
constexpr int kNoPreviousColumn = 99999;

// One visited point as handed to a point drawer: its index, its pixel (sx, sy) and the
// pixel of the point handled before it (px, py; px is kNoPreviousColumn before the first).
struct WalkStep {
    std::int32_t index;
    int sx, sy;
    int px, py;
};

// A per-type drawing operation. `context` is whatever the caller of walkPoints passed.
using PointDrawer = void (*)(PlotObject& object, ObjectPaint& paint, const WalkStep& step,
                             void* context);

// The loop over the points shared by all types: from `start` to the end, or for data
// sorted by x up to and including the first point right of the view. It stores every
// handled point's screen position, skips points outside [yFloor, yCeiling] and points on
// the pixel of the point before (as the type allows), switches the pen on point colours,
// moves on segment starts, and sets firstDrawn/lastDrawn. No allocation per point.
void walkPoints(PlotObject& object, ObjectPaint& paint, std::int32_t start, PointDrawer drawer,
                void* context = nullptr);

// The `linedot` marker: a round dot of penWidth + 4 in the current pen colour, drawn from
// the current position to (sx + 1, sy), which becomes the current position.
void drawLineDot(ObjectPaint& paint, int sx, int sy);

// Filled polygons of the points from `start`: each run between segment starts is one
// polygon, filled with the brush in force and outlined in 0x010101.
void drawPolygon(PlotObject& object, ObjectPaint& paint, std::int32_t start);

// The point drawers of the table of types.
void drawLinePoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void* context);
void drawStepPoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void* context);
void drawVLinePoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void* context);
void drawHLinePoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void* context);
void drawVSpikePoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void* context);
void drawHSpikePoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void* context);
void drawDotPoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void* context);
void drawBarPoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void* context);
// Appends the point to the polygon being collected; a segment start first fills the
// polygon collected so far. `context` is the collector below.
struct PolygonCollector {
    Point* points;       // room for every point the walk can hand over
    std::int32_t count;  // points of the current run
};
void collectPolygonPoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step,
                         void* context);

// Pen widths and pixel offsets are kept within this many pixels of the origin: world values
// far outside the view (a deep zoom, a walk of unsorted data) would otherwise overflow the
// 32-bit pixel arithmetic. No device draws that far out, and the clip hides it anyway.
constexpr int kMaxPixelOffset = 1 << 28;

// trunc(value) limited to +-kMaxPixelOffset (NaN gives 0). Inline: the column drawing calls
// it for every point it reads.
inline int truncToPixels(double value) {
    if (value >= kMaxPixelOffset) return kMaxPixelOffset;
    if (value <= -kMaxPixelOffset) return -kMaxPixelOffset;
    if (std::isnan(value)) return 0;
    return static_cast<int>(value);
}

// Screen column and row of a world position from its pixel offsets from the view's lower-left
// corner: across = (x - xFrom) * xScale, up = (y - yFrom) * yScale. The plot rectangle's
// pixels are the columns left .. right - 1 and the rows top .. bottom - 1. The band of the
// view's lowest pixel (0 <= up < 1, the lower edge itself included) would fall on row
// `bottom`, and the view's right edge (across == width) on column `right`: just outside the
// rectangle, where the clip leaves them out. They are drawn on the last row and column inside.
// For a view from y = 0 on 300 rows, y = 0 is drawn on row bottom - 1, as is y = 0.5 / yScale.
inline int screenColumn(int left, int width, double across) {
    const int a = truncToPixels(across);
    return left + a - (a == width && width > 0 && across - width < 1e-6 ? 1 : 0);
}
inline int screenRow(int bottom, double up) {
    return bottom - truncToPixels(up) - (up >= 0 && up < 1 ? 1 : 0);
}
