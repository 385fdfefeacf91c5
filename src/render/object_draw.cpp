#include "render/object_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/plot_object.h"
#include "model/process_values.h"
#include "platform/canvas.h"
#include "render/line_reduction.h"

namespace {

// Polygons are outlined near-black: red, green and blue 1 (0 would mean "no colour").
constexpr Color kPolygonOutline = makeColor(1, 1, 1);

// A polygon of this many points or more is drawn as an open line: filling it costs far
// more than it shows.
constexpr std::int32_t kPolygonLineThreshold = 20000;

// Series shorter than this are walked from their first point without a search.
constexpr std::int32_t kSearchMinPoints = 100;

// The search key lies this many world units left of the view (whatever the x type: 20 ms
// on a time axis, 5.5 hours on a date axis), so a series starts a little before the edge.
constexpr double kSearchLeadIn = 20000.0;

// Coincident points of vlines, hlines, dots and bars are still drawn when size circles are
// on and no more than this many points remain to walk, so every circle shows.
constexpr std::int32_t kCoincidentDrawLimit = 3000;

int lineWidthFactor(std::int32_t code) {
    switch (code) {
        case kWidthThick:
            return 2;
        case kWidthFat:
            return 3;
        default:
            return 1;
    }
}

int dotWidthFactor(std::int32_t code) {
    switch (code) {
        case kDotMedium:
            return 4;
        case kDotLarge:
            return 7;
        default:
            return 1;
    }
}

PenStyle penStyleFor(std::int32_t lineStyle) {
    switch (lineStyle) {
        case kStyleDash:
            return PenStyle::Dash;
        case kStyleDotDash:
            return PenStyle::DashDot;
        default:
            return PenStyle::Solid;
    }
}

int scaledPenWidth(const ObjectPaint& paint, int factor) {
    return truncToPixels(factor * paint.penScale);
}

// Pixel row of a world y; bottom-up, as on the plot.
int rowOf(const ObjectPaint& paint, double y) {
    return screenRow(paint.drawRect.bottom, (y - paint.window.yFrom) * paint.yScale);
}

// Pixel column of a world x, the date offset included; as the walk places points.
int columnOf(const ObjectPaint& paint, double x) {
    const Rect& r = paint.drawRect;
    return screenColumn(r.left, r.width(), (x - paint.window.xFrom) * paint.xScale) +
           paint.dateOffsetX;
}

bool rowInside(const Rect& r, int sy) {
    return r.top <= sy && sy < r.bottom;
}

void lineDotIfOn(const PlotObject& object, ObjectPaint& paint, int sx, int sy) {
    if (object.lineDot != 0) drawLineDot(paint, sx, sy);
}

// The marker of vlines, hlines and bars: only where the point itself is inside the plot.
void lineDotInside(const PlotObject& object, ObjectPaint& paint, int sx, int sy) {
    if (object.lineDot != 0 && rowInside(paint.drawRect, sy)) {
        paint.drawDC->moveTo(sx, sy);
        drawLineDot(paint, sx, sy);
    }
}

void fillCollected(Canvas& dc, const PolygonCollector& polygon) {
    // A run of one point has no area and no outline to draw.
    if (polygon.count >= 2) dc.polygon(polygon.points, polygon.count);
}

// Whether a point on the pixel of the point before it is left out, by type.
bool skipsCoincident(std::int32_t type, std::int32_t remaining) {
    switch (type) {
        case kVSpike:
        case kHSpike:
            return false;  // spikes of different sizes may start on one pixel
        case kVLine:
        case kHLine:
        case kDots:
        case kBars:
            return !(processValues().drawSizeCircles != 0 && remaining <= kCoincidentDrawLimit);
        default:
            return true;
    }
}

void drawDots(PlotObject& object, ObjectPaint& paint, Canvas& dc) {
    paint.penStyle = static_cast<int>(PenStyle::Solid);
    paint.penWidth = scaledPenWidth(paint, dotWidthFactor(object.dotSize));
    PenScope pen(dc, Pen{PenStyle::Solid, paint.penWidth, object.color});
    const std::int32_t s = findFirstVisible(object, paint.window);
    if (!drawDotsByColumns(object, paint, s)) walkPoints(object, paint, s, drawDotPoint);
}

void drawLines(PlotObject& object, ObjectPaint& paint, Canvas& dc) {
    paint.penStyle = static_cast<int>(penStyleFor(object.lineStyle));
    paint.penWidth = scaledPenWidth(paint, lineWidthFactor(object.lineWidth));
    PenScope pen(dc, Pen{static_cast<PenStyle>(paint.penStyle), paint.penWidth, object.color});
    BrushScope brush(dc, Brush{false, object.color});

    const std::int32_t s = findFirstVisible(object, paint.window);
    // The line starts on its first point as the walk draws it, date offset included.
    dc.moveTo(columnOf(paint, object.points.x(s)), rowOf(paint, object.points.y(s)));

    // A long sorted series drawn as a plain line goes by pixel columns where that gives the
    // same pixels.
    const auto drawLine = [&object, &paint, s] {
        if (!drawLineByColumns(object, paint, s))
            walkPoints(object, paint, s, object.square != 0 ? drawStepPoint : drawLinePoint);
    };
    switch (object.type) {
        case kPolygon:
            if (object.pointCount < kPolygonLineThreshold)
                drawPolygon(object, paint, s);
            else
                drawLine();
            break;
        case kLine:
            drawLine();
            break;
        case kVLine:
            walkPoints(object, paint, 0, drawVLinePoint);
            break;
        case kHLine:
            walkPoints(object, paint, 0, drawHLinePoint);
            break;
        case kBars:
            walkPoints(object, paint, s, drawBarPoint);
            break;
        case kHSpike:
            walkPoints(object, paint, s, drawHSpikePoint);
            break;
        case kVSpike:
            walkPoints(object, paint, s, drawVSpikePoint);
            break;
        default:
            break;
    }
}

}  // namespace

ObjectPaint drawObject(PlotObject& object, Canvas& dc, const Rect& plotRect,
                       const PaintInputs& inputs) {
    ObjectPaint paint;
    if (object.pointCount <= 0 || object.visible == 0) return paint;

    // A window of no width or height has no scale: nothing can be placed on it.
    const DrawWindow& w = inputs.window;
    const double xSpan = w.xTo - w.xFrom;
    const double ySpan = w.yTo - w.yFrom;
    if (xSpan == 0 || ySpan == 0) return paint;
    const double xScale = plotRect.width() / xSpan;
    const double yScale = plotRect.height() / ySpan;
    if (!std::isfinite(xScale) || !std::isfinite(yScale)) return paint;

    paint.drawDC = &dc;
    paint.drawRect = plotRect;
    paint.window = w;
    paint.dateOffsetX = inputs.dateOffsetX;
    paint.penScale = inputs.penScale;
    paint.xScale = xScale;
    paint.yScale = yScale;

    switch (object.type) {
        case kDots:
            drawDots(object, paint, dc);
            break;
        case kLine:
        case kVLine:
        case kHLine:
        case kVSpike:
        case kHSpike:
        case kBars:
        case kPolygon:
            drawLines(object, paint, dc);
            break;
        default:
            break;
    }
    return paint;
}

std::int32_t findFirstVisible(const PlotObject& object, const DrawWindow& window) {
    if (object.pointCount < kSearchMinPoints) return 0;
    // The search needs data sorted by x; unsorted data are walked from the start, or
    // points in the view that lie before the found index would go undrawn.
    if (object.unsortedCount > 0) return 0;

    const double wx0 = window.xFrom;
    const double key = std::max(wx0 - kSearchLeadIn, processValues().lastLoadExtents.xMin);
    const double* xs = object.points.xData();

    // Stops with hi - lo <= 2 around the first point at or right of the key; the result is
    // the last midpoint looked at, which may be one side or the other of that point.
    std::int32_t lo = 0;
    std::int32_t hi = object.pointCount;
    std::int32_t mid = 0;
    while (hi - lo > 2) {
        mid = lo + (hi - lo) / 2;
        if (xs[mid] < key)
            lo = mid;
        else
            hi = mid;
    }
    // Never start right of the left edge: the segment entering the view must be drawn.
    while (mid > 0 && xs[mid] > wx0)
        --mid;
    return mid;
}

void walkPoints(PlotObject& object, ObjectPaint& paint, std::int32_t start, PointDrawer drawer,
                void* context) {
    const ProcessValues& pv = processValues();
    Canvas& dc = *paint.drawDC;
    const Rect& r = paint.drawRect;
    PointStore& points = object.points;
    const double* xs = points.xData();
    const double* ys = points.yData();
    const double wx0 = paint.window.xFrom;
    const double wx1 = paint.window.xTo;
    const double wy0 = paint.window.yFrom;
    const double ceiling = pv.yCeiling;
    const double floor = pv.yFloor;
    const int dateOffsetX = paint.dateOffsetX;
    const bool sorted = object.unsortedCount == 0;
    const std::int32_t remaining = std::max(0, object.pointCount - start);
    const bool skipCoincident = skipsCoincident(object.type, remaining);

    std::int32_t end = object.pointCount;
    object.firstDrawn = start;
    paint.penColor = object.color;

    int px = kNoPreviousColumn;
    int py = 0;
    const std::int32_t before = start > 0 ? start - 1 : start;
    if (before < object.pointCount) py = screenRow(r.bottom, (ys[before] - wy0) * paint.yScale);

    std::int32_t last = start - 1;
    for (std::int32_t i = start; i < end; ++i) {
        last = i;
        const double y = ys[i];
        // Out of the y range: as if the point were not there, so neighbours join up.
        if (y > ceiling || y < floor) continue;
        const double x = xs[i];
        // Sorted data end with the first point right of the view: it is drawn so that the
        // line leaves the view, and nothing after it can show.
        if (x > wx1 && sorted) end = i - 1;

        const int sx = screenColumn(r.left, r.width(), (x - wx0) * paint.xScale) + dateOffsetX;
        const int sy = screenRow(r.bottom, (y - wy0) * paint.yScale);
        points.setScreen(i, sx, sy);

        if (sx == px && sy == py && skipCoincident) continue;

        const Color color = points.color(i);
        if (color != 0 && color != paint.penColor) {
            dc.setPen(Pen{static_cast<PenStyle>(paint.penStyle), paint.penWidth, color});
            paint.penColor = color;
        }
        if (points.newSegment(i)) dc.moveTo(sx, sy);

        drawer(object, paint, WalkStep{i, sx, sy, px, py}, context);
        px = sx;
        py = sy;
    }
    object.lastDrawn = last;
}

void drawLineDot(ObjectPaint& paint, int sx, int sy) {
    Canvas& dc = *paint.drawDC;
    PenScope marker(dc, Pen{PenStyle::Solid, paint.penWidth + 4, paint.penColor});
    dc.lineTo(sx + 1, sy);
}

void drawPolygon(PlotObject& object, ObjectPaint& paint, std::int32_t start) {
    Canvas& dc = *paint.drawDC;
    PenScope outline(dc,
                     Pen{static_cast<PenStyle>(paint.penStyle), paint.penWidth, kPolygonOutline});
    // The walk hands over at most one position per point from `start` on.
    std::vector<Point> buffer(static_cast<std::size_t>(std::max(1, object.pointCount - start)));
    PolygonCollector polygon{buffer.data(), 0};
    walkPoints(object, paint, start, collectPolygonPoint, &polygon);
    fillCollected(dc, polygon);
}

void drawLinePoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void*) {
    paint.drawDC->lineTo(step.sx, step.sy);
    lineDotIfOn(object, paint, step.sx, step.sy);
}

void drawStepPoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void*) {
    paint.drawDC->lineTo(step.sx, step.py);
    paint.drawDC->lineTo(step.sx, step.sy);
    lineDotIfOn(object, paint, step.sx, step.sy);
}

void drawVLinePoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void*) {
    const Rect& r = paint.drawRect;
    paint.drawDC->moveTo(step.sx, r.top);
    paint.drawDC->lineTo(step.sx, r.bottom);
    lineDotInside(object, paint, step.sx, step.sy);
}

void drawHLinePoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void*) {
    const Rect& r = paint.drawRect;
    paint.drawDC->moveTo(r.left, step.sy);
    paint.drawDC->lineTo(r.right, step.sy);
    lineDotInside(object, paint, step.sx, step.sy);
}

void drawVSpikePoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void*) {
    const double size = object.points.size(step.index);
    paint.drawDC->moveTo(step.sx, step.sy);
    paint.drawDC->lineTo(step.sx, step.sy - truncToPixels(paint.yScale * size));
    if (object.lineDot != 0) {
        paint.drawDC->moveTo(step.sx, step.sy);
        drawLineDot(paint, step.sx, step.sy);
    }
}

void drawHSpikePoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void*) {
    const double size = object.points.size(step.index);
    paint.drawDC->moveTo(step.sx, step.sy);
    // sx holds the date offset already: the spike is size long from its point.
    paint.drawDC->lineTo(step.sx + truncToPixels(size * paint.xScale), step.sy);
    if (object.lineDot != 0) {
        paint.drawDC->moveTo(step.sx, step.sy);
        drawLineDot(paint, step.sx, step.sy);
    }
}

void drawDotPoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void*) {
    Canvas& dc = *paint.drawDC;
    // A line of length one with a wide round-ended pen is a round dot of the pen's width.
    dc.moveTo(step.sx, step.sy);
    dc.lineTo(step.sx, step.sy + 1);

    const double size = object.points.size(step.index);
    if (size == 0 || processValues().drawSizeCircles == 0) return;
    Brush hollow;
    hollow.hollow = true;
    BrushScope noFill(dc, hollow);
    // One pixel wide and a radius of size + 5 pixels, whatever the scales or penScale.
    PenScope circlePen(dc, Pen{PenStyle::Solid, 1, paint.penColor});
    const int d = truncToPixels(size) + 5;
    dc.ellipse(Rect{step.sx - d, step.sy - d, step.sx + d + 1, step.sy + d + 1});
}

void drawBarPoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step, void*) {
    paint.drawDC->moveTo(step.sx, step.sy);
    paint.drawDC->lineTo(step.sx, paint.drawRect.bottom);
    lineDotInside(object, paint, step.sx, step.sy);
}

void collectPolygonPoint(PlotObject& object, ObjectPaint& paint, const WalkStep& step,
                         void* context) {
    auto& polygon = *static_cast<PolygonCollector*>(context);
    if (object.points.newSegment(step.index)) {
        fillCollected(*paint.drawDC, polygon);
        polygon.count = 0;
    }
    polygon.points[polygon.count++] = Point{step.sx, step.sy};
}
