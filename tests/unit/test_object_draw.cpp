/*
 * Exercises drawObject, findFirstVisible and truncToPixels by filling a PlotObject with points,
 * drawing it into the rectangle 10,20..110,120 of a RecordingCanvas and checking the recorded
 * operations, pens, brushes and the drawn index range. The shared globals, the file-wide inputs
 * and processValues(), are reset by SetUp, so each test sets them only after that and settings
 * never carry from one test to the next. The helpers fill and fillSeries write points through
 * resizePoints and points.set and then set pointCount, the count drawObject reads. shapes turns
 * the recorded geometry into a compact string so a whole drawing is compared in one expectation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/plot_object.h"
#include "model/process_values.h"
#include "render/object_draw.h"
#include "support/recording_canvas.h"

namespace {

// What the drawings below are given besides canvas and plot rectangle: the window, the date
// offset and the pen scale, as renderPlot hands them over.
PaintInputs inputs;

using Kind = RecordingCanvas::Kind;

// One point as fill takes it: world position, size, point colour and whether it begins a new
// segment. The defaults let a brace list stop after y, so {20, 10, 0, 0, true} is a sizeless,
// colourless point that starts a new segment.
struct P {
    double x;
    double y;
    double size = 0;
    Color color = 0;
    bool newSegment = false;
};

// Sizes the object for exactly pts.size() points and writes them in order. ASSERT_TRUE in this
// void helper ends only the helper on failure; the calling test goes on and is reported failed.
void fill(PlotObject& o, const std::vector<P>& pts) {
    const auto n = static_cast<std::int32_t>(pts.size());
    ASSERT_TRUE(o.resizePoints(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const P& p = pts[static_cast<std::size_t>(i)];
        ASSERT_TRUE(o.points.set(i, p.x, p.y, p.size, p.color, p.newSegment));
    }
    // Set after every point is written; a test that wants fewer points than were stored, such as
    // the no-points case, overwrites it afterwards.
    o.pointCount = n;
}

// n points with x = x0 + i * step and y from `yOf`.
void fillSeries(PlotObject& o, std::int32_t n, double x0, double step,
                const std::function<double(std::int32_t)>& yOf, double size = 0) {
    // With step 0 every point shares x0, which the coincident-dots test uses to pile thousands of
    // points on one pixel.
    ASSERT_TRUE(o.resizePoints(n));
    for (std::int32_t i = 0; i < n; ++i)
        ASSERT_TRUE(o.points.set(i, x0 + i * step, yOf(i), size, 0, false));
    o.pointCount = n;
}

// Arguments give the x range first, then the y range; equal ends on either axis make an empty
// window, which draws nothing.
void setWindow(double x0, double x1, double y0, double y1) {
    inputs.window = DrawWindow{x0, x1, y0, y1};
}

// The geometry of the recorded moves, lines, ellipses and polygons, e.g. "M1,2 L3,4".
std::string shapes(const RecordingCanvas& dc) {
    std::ostringstream out;
    for (const auto& op : dc.ops) {
        // tellp stays 0 until something is written, so a space goes before every token but the
        // first.
        if (out.tellp() > 0) out << ' ';
        switch (op.kind) {
            case Kind::MoveTo:
                out << 'M' << op.to.x << ',' << op.to.y;
                break;
            case Kind::LineTo:
                out << 'L' << op.to.x << ',' << op.to.y;
                break;
            case Kind::Ellipse:
                out << 'E' << op.rect.left << ',' << op.rect.top << ',' << op.rect.right << ','
                    << op.rect.bottom;
                break;
            // Polygons show only their point count, and any other operation kind prints '?' so an
            // unexpected op changes the string.
            case Kind::Polygon:
                out << "P" << op.points.size();
                break;
            default:
                out << '?';
                break;
        }
    }
    return out.str();
}

class ObjectDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // processValues() and inputs outlive each test, so both are reset before the window is
        // set; otherwise a pen scale, size-circle switch or y bound from an earlier test would
        // change this one's drawing.
        processValues() = ProcessValues{};
        inputs = PaintInputs{};
        setWindow(0, 100, 0, 100);
        // The data minimum of the last load; the walk test's key of 0 for the view 500..600 shows
        // the search key does not go below it.
        processValues().lastLoadExtents.xMin = 0;
    }

    // Used by tests that draw once; tests that loop over cases make a fresh RecordingCanvas per
    // case so ops and pen counts do not pile up.
    RecordingCanvas dc;
    // With the window 0..100 on both axes: column = 10 + x, row = 120 - y.
    Rect rect{10, 20, 110, 120};
};

// Every case leaves nothing to draw: hidden, zero points, a window of zero width or height, or a
// type drawObject does not know. The sentinels 7 and 9 in firstDrawn and lastDrawn must come
// through unchanged, and the canvas must record neither an operation nor a pen change.
TEST_F(ObjectDrawTest, NothingToDrawKeepsTheDrawnRange) {
    struct Case {
        const char* name;
        int visible;
        int points;
        DrawWindow window;
        std::int32_t type;
    };
    const Case cases[] = {
        {"hidden", 0, 5, {0, 100, 0, 100}, kLine},
        {"no points", 1, 0, {0, 100, 0, 100}, kLine},
        {"zero-width window", 1, 5, {50, 50, 0, 100}, kLine},
        {"zero-height window", 1, 5, {0, 100, 30, 30}, kDots},
        {"zero-width window, polygon", 1, 5, {7, 7, 0, 100}, kPolygon},
        {"unknown type", 1, 5, {0, 100, 0, 100}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        PlotObject o;
        fillSeries(o, 5, 0, 10, [](std::int32_t i) { return 10.0 * i; });
        // Overrides the five stored points, so the no-points case has data but a count of zero.
        o.pointCount = c.points;
        o.visible = c.visible;
        o.type = c.type;
        o.firstDrawn = 7;
        o.lastDrawn = 9;
        inputs.window = c.window;
        drawObject(o, canvas, rect, inputs);
        EXPECT_TRUE(canvas.ops.empty());
        EXPECT_EQ(canvas.penChanges, 0);
        EXPECT_EQ(o.firstDrawn, 7);
        EXPECT_EQ(o.lastDrawn, 9);
    }
}

// Below 100 points drawObject walks from index 0; from 100 points up it searches. The key 40000 is
// index 40, and the search settles on index 38, two points earlier; findFirstVisible and the
// firstDrawn drawObject leaves agree in each case.
TEST_F(ObjectDrawTest, SearchDecidesFromOneHundredPoints) {
    // x = 0, 1000, 2000, ...; the view starts at 60000, so the key is 40000.
    struct Case {
        std::int32_t count;
        std::int32_t start;
    };
    const Case cases[] = {{99, 0}, {100, 38}, {101, 38}};
    setWindow(60000, 70000, 0, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        PlotObject o;
        o.type = kLine;
        fillSeries(o, c.count, 0, 1000, [](std::int32_t) { return 50.0; });
        EXPECT_EQ(findFirstVisible(o, inputs.window), c.start);
        drawObject(o, dc, rect, inputs);
        EXPECT_EQ(o.firstDrawn, c.start);
    }
}

TEST_F(ObjectDrawTest, SortedWalkSpansTheViewAndOnePointBeyond) {
    // x 0..1000 step 1, view 500..600: the key is the data minimum 0, the search lands on
    // index 1 and the walk ends with 601, the first point right of the view.
    PlotObject o;
    o.type = kLine;
    fillSeries(o, 1001, 0, 1, [](std::int32_t i) { return i % 7; });
    setWindow(500, 600, 0, 100);
    drawObject(o, dc, rect, inputs);
    EXPECT_EQ(o.firstDrawn, 1);
    EXPECT_EQ(o.lastDrawn, 601);
    const auto lines = dc.opsOf(Kind::LineTo);
    ASSERT_FALSE(lines.empty());
    // Point 601 maps to column 10 + (601 - 500) * 100 / 100 = 111, one past rect.right, so the
    // last LineTo ends just outside the plot.
    EXPECT_EQ(lines.back().to.x, 10 + 101);  // the segment leaving the view is drawn
}

// One unsorted point turns the search off: the whole array is walked, so firstDrawn is 0 and
// lastDrawn the last index 1000, though only 500..600 is in view.
TEST_F(ObjectDrawTest, UnsortedDataAreWalkedFromTheFirstPointToTheLast) {
    PlotObject o;
    o.type = kLine;
    fillSeries(o, 1001, 0, 1, [](std::int32_t i) { return i % 7; });
    o.unsortedCount = 1;
    setWindow(500, 600, 0, 100);
    drawObject(o, dc, rect, inputs);
    EXPECT_EQ(o.firstDrawn, 0);
    EXPECT_EQ(o.lastDrawn, 1000);
}

TEST_F(ObjectDrawTest, UnsortedPointInTheViewBeforeTheSearchIndexIsDrawn) {
    // x = 1000 * i, except point 3 which lies in the view 150000..151000. The search would
    // start near index 130 and leave point 3 undrawn.
    PlotObject o;
    o.type = kLine;
    fillSeries(
        o, 200, 0, 1000, [](std::int32_t i) { return i == 3 ? 30.0 : 50.0; }, 1.0);
    // Overwrites point 3 after fillSeries; with unsortedCount set, the walk from index 0 reaches
    // it. Its screen position, stored because the points have a size, is column 10 + (150500 -
    // 150000) * 100 / 1000 = 60 and row 120 - 30 = 90.
    o.points.set(3, 150500, 30, 1.0, 0, false);
    o.unsortedCount = 1;
    setWindow(150000, 151000, 0, 100);
    drawObject(o, dc, rect, inputs);
    EXPECT_EQ(o.firstDrawn, 0);
    EXPECT_EQ(o.points.screenX(3), 10 + 50);
    EXPECT_EQ(o.points.screenY(3), 120 - 30);
    bool reached = false;
    // Some LineTo must end at point 3's pixel (60, 90), so the point was joined into the line.
    for (const auto& op : dc.opsOf(Kind::LineTo))
        reached = reached || (op.to.x == 60 && op.to.y == 90);
    EXPECT_TRUE(reached);
}

TEST_F(ObjectDrawTest, TimeAxisWalkStartsTwentyThousandUnitsLeftOfTheView) {
    // Microseconds since midnight, one point a millisecond from 09:59:50 to 10:00:10,
    // viewed from 10:00:00: the walk starts near 09:59:59.980.
    const double tenOClock = 10 * 3600 * 1e6;
    const double start = tenOClock - 10e6;
    PlotObject o;
    o.type = kLine;
    fillSeries(o, 20001, start, 1000, [](std::int32_t) { return 50.0; });
    // The data minimum is the first point, so the key tenOClock - 20000 lies inside the data.
    processValues().lastLoadExtents.xMin = start;
    setWindow(tenOClock, tenOClock + 1e6, 0, 100);
    drawObject(o, dc, rect, inputs);
    // 20000 microseconds is 20 ms before the view start; with one point per 1000 units the first
    // drawn point may be up to two points before the key or one after it.
    const double key = tenOClock - 20000;
    const double firstX = o.points.x(o.firstDrawn);
    EXPECT_GE(firstX, key - 2000);
    EXPECT_LE(firstX, key + 1000);
}

// With 200 points the search runs, yet 50 - 20000 falls below the data minimum 0, so the walk
// starts at index 0. The 102 LineTos are one per index 0..101, each hline spanning the full
// rectangle width and each vline its full height, whatever the point's position.
TEST_F(ObjectDrawTest, ThroughLinesOfSortedDataStopAfterTheFirstPointRightOfTheView) {
    // 200 points x = i, view 50..100: hlines and vlines walk from 0 up to index 101.
    setWindow(50, 100, 0, 100);
    for (std::int32_t type : {kHLine, kVLine}) {
        SCOPED_TRACE(type);
        RecordingCanvas canvas;
        PlotObject o;
        o.type = type;
        fillSeries(o, 200, 0, 1, [](std::int32_t i) { return i * 0.5; });
        drawObject(o, canvas, rect, inputs);
        EXPECT_EQ(o.firstDrawn, 0);
        EXPECT_EQ(o.lastDrawn, 101);
        const auto lines = canvas.opsOf(Kind::LineTo);
        ASSERT_EQ(lines.size(), 102u);
        for (const auto& op : lines) {
            if (type == kHLine) {
                EXPECT_EQ(op.from.x, rect.left);
                EXPECT_EQ(op.to.x, rect.right);
            } else {
                EXPECT_EQ(op.from.y, rect.top);
                EXPECT_EQ(op.to.y, rect.bottom);
            }
        }
    }
}

// Two points a fraction of a world unit apart share the pixel of (10, 10). Polygons record no
// LineTo and spikes two, and with the size-circle switch on, dots, vlines and bars record one
// more. lastDrawn is 1 in every case, so the second point counts as drawn even where no extra line
// is recorded.
TEST_F(ObjectDrawTest, SecondPointOnTheSamePixelByType) {
    struct Case {
        std::int32_t type;
        int sizeCircles;
        size_t lines;
    };
    const Case cases[] = {
        {kLine, 0, 1},  {kPolygon, 0, 0}, {kVSpike, 0, 2}, {kHSpike, 0, 2},
        {kDots, 0, 1},  {kDots, 1, 2},    {kVLine, 0, 1},  {kVLine, 1, 2},
        {kHLine, 0, 1}, {kBars, 0, 1},    {kBars, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " circles " << c.sizeCircles);
        processValues().drawSizeCircles = c.sizeCircles;
        RecordingCanvas canvas;
        PlotObject o;
        o.type = c.type;
        fill(o, {{10, 10}, {10.2, 10.3}});
        drawObject(o, canvas, rect, inputs);
        EXPECT_EQ(canvas.opsOf(Kind::LineTo).size(), c.lines);
        EXPECT_EQ(o.lastDrawn, 1);
    }
}

// All points share (10, 10) and size 2. Up to 3000 points each one gets its circle; past 3000 only
// the first is drawn, so 3001 points give one circle, not 3001.
TEST_F(ObjectDrawTest, CoincidentDotsWithSizeCirclesDrawnUpToThreeThousandPoints) {
    processValues().drawSizeCircles = 1;
    struct Case {
        std::int32_t count;
        size_t circles;
    };
    const Case cases[] = {{2000, 2000}, {3000, 3000}, {3001, 1}, {4000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        RecordingCanvas canvas;
        PlotObject o;
        o.type = kDots;
        fillSeries(
            o, c.count, 10, 0, [](std::int32_t) { return 10.0; }, 2.0);
        drawObject(o, canvas, rect, inputs);
        const auto circles = canvas.opsOf(Kind::Ellipse);
        ASSERT_EQ(circles.size(), c.circles);
        // Radius size + 5 around (20, 110), a hollow one-pixel circle.
        EXPECT_EQ(circles[0].rect, (Rect{13, 103, 28, 118}));
        // The rect runs from centre - 7 to centre + 8, one pixel further on the right and bottom;
        // the hollow brush leaves only the outline.
        EXPECT_TRUE(circles[0].brush.hollow);
        EXPECT_EQ(circles[0].pen.width, 1);
    }
}

// A circle needs both the switch and a size above zero; either one alone gives none.
TEST_F(ObjectDrawTest, SizeCirclesOnlyWhenSwitchedOnAndSized) {
    struct Case {
        int switchOn;
        double size;
        size_t circles;
    };
    const Case cases[] = {{1, 3, 1}, {0, 3, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.switchOn << " " << c.size);
        processValues().drawSizeCircles = c.switchOn;
        RecordingCanvas canvas;
        PlotObject o;
        o.type = kDots;
        fill(o, {{10, 10, c.size}});
        drawObject(o, canvas, rect, inputs);
        EXPECT_EQ(canvas.opsOf(Kind::Ellipse).size(), c.circles);
    }
}

// The first case puts the middle point above a ceiling of 100, the second below a floor of 40; the
// other bound is set far off so it never applies. The point is skipped outright: its screen
// position keeps the preset -7, and the second LineTo joins point 0 at (10, 70) straight to point
// 2 at (12, 60).
TEST_F(ObjectDrawTest, PointsOutsideTheYRangeAreLeftOutAndNeighboursJoin) {
    struct Case {
        int ceiling;
        int floor;
        double middleY;
    };
    const Case cases[] = {{100, -999999999, 150}, {999999999, 40, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middleY);
        processValues().yCeiling = c.ceiling;
        processValues().yFloor = c.floor;
        RecordingCanvas canvas;
        PlotObject o;
        o.type = kLine;
        fill(o, {{0, 50, 1}, {1, c.middleY, 1}, {2, 60, 1}});
        // Preset so the test can see whether drawObject wrote point 1's screen position.
        o.points.setScreen(1, -7, -7);
        drawObject(o, canvas, rect, inputs);
        const auto lines = canvas.opsOf(Kind::LineTo);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].from.x, 10);
        EXPECT_EQ(lines[1].from.y, 70);
        EXPECT_EQ(lines[1].to.x, 12);
        EXPECT_EQ(lines[1].to.y, 60);
        EXPECT_EQ(o.points.screenX(1), -7);
        EXPECT_EQ(o.points.screenY(1), -7);
        EXPECT_EQ(o.points.screenX(2), 12);
        // The skipped point still leaves lastDrawn at the last index.
        EXPECT_EQ(o.lastDrawn, 2);
    }
}

TEST_F(ObjectDrawTest, DrawerGeometryByType) {
    // One point (20, 30) of size 10: column 30, row 90 in the rectangle 10,20..110,120.
    struct Case {
        const char* name;
        std::int32_t type;
        int square;
        int lineDot;
        double y;
        int dateOffsetX;
        const char* expected;
    };
    // The first point always opens with a move. A line adds a zero-length LineTo there, a marker
    // from lineDot is a one-pixel line to the right, and a step adds one more zero-length LineTo.
    // Vlines and hlines cross the whole rectangle, a vspike rises and an hspike runs right by the
    // size 10, bars drop to the bottom edge 120, and a dot is a one-pixel line downward. y = 150
    // maps to row -30: there the vline marker is left out, the vspike marker is not.
    const Case cases[] = {
        {"line", kLine, 0, 0, 30, 0, "M30,90 L30,90"},
        {"line with dots", kLine, 0, 1, 30, 0, "M30,90 L30,90 L31,90"},
        {"step", kLine, 1, 0, 30, 0, "M30,90 L30,90 L30,90"},
        {"vline", kVLine, 0, 0, 30, 0, "M30,90 M30,20 L30,120"},
        {"vline with dots", kVLine, 0, 1, 30, 0, "M30,90 M30,20 L30,120 M30,90 L31,90"},
        {"vline with dots, point above", kVLine, 0, 1, 150, 0, "M30,-30 M30,20 L30,120"},
        // Regression: a point on the view's lower edge fell on the bottom row, outside the
        // plot, and lost its marker; it lies on the last row inside.
        {"vline with dots, point on the bottom edge", kVLine, 0, 1, 0, 0,
         "M30,119 M30,20 L30,120 M30,119 L31,119"},
        {"hline", kHLine, 0, 0, 30, 0, "M30,90 M10,90 L110,90"},
        {"hline with dots", kHLine, 0, 1, 30, 0, "M30,90 M10,90 L110,90 M30,90 L31,90"},
        {"vspike", kVSpike, 0, 0, 30, 0, "M30,90 M30,90 L30,80"},
        {"vspike with dots", kVSpike, 0, 1, 150, 0, "M30,-30 M30,-30 L30,-40 M30,-30 L31,-30"},
        {"hspike", kHSpike, 0, 0, 30, 0, "M30,90 M30,90 L40,90"},
        // Regression: the spike was longer by the date offset (half a day).
        {"hspike, date offset", kHSpike, 0, 0, 30, 5, "M35,90 M35,90 L45,90"},
        {"bars", kBars, 0, 0, 30, 0, "M30,90 M30,90 L30,120"},
        {"bars with dots", kBars, 0, 1, 30, 0, "M30,90 M30,90 L30,120 M30,90 L31,90"},
        {"dots", kDots, 0, 1, 30, 0, "M30,90 L30,91"},
        // Regression: the first move left the date offset out, so a line began with a
        // horizontal stub from the unshifted to the shifted column of its first point.
        {"line, date offset in the first move", kLine, 0, 0, 30, 5, "M35,90 L35,90"},
        {"polygon of one point", kPolygon, 0, 0, 30, 0, "M30,90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // dateOffsetX is added to every column, the first move included: 30 + 5 = 35, and the
        // hspike still ends 10 further on, at 45.
        inputs.dateOffsetX = c.dateOffsetX;
        RecordingCanvas canvas;
        PlotObject o;
        o.type = c.type;
        o.square = c.square;
        o.lineDot = c.lineDot;
        fill(o, {{20, c.y, 10}});
        drawObject(o, canvas, rect, inputs);
        EXPECT_EQ(shapes(canvas), c.expected);
    }
}

// Points (0, 0) and (10, 10) map to (10, 119) and (20, 110). lines[0] and lines[1] belong to the
// first point, as the step case in the geometry table shows; the step is lines[2] and lines[3],
// across at the old row, then up to the new one.
TEST_F(ObjectDrawTest, SquareLineRunsAcrossThenUp) {
    PlotObject o;
    o.type = kLine;
    o.square = 1;
    fill(o, {{0, 0}, {10, 10}});
    drawObject(o, dc, rect, inputs);
    const auto lines = dc.opsOf(Kind::LineTo);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].from.x, 10);
    EXPECT_EQ(lines[2].from.y, 119);  // y on the view's lower edge: the last row inside
    EXPECT_EQ(lines[2].to.x, 20);
    EXPECT_EQ(lines[2].to.y, 119);
    EXPECT_EQ(lines[3].to.x, 20);
    EXPECT_EQ(lines[3].to.y, 110);
}

// Point 2 starts a new segment, so the drawing moves to (30, 110) and opens there with a
// zero-length LineTo like the first point; nothing joins (20, 119) to it.
TEST_F(ObjectDrawTest, NewSegmentMovesInsteadOfJoining) {
    PlotObject o;
    o.type = kLine;
    fill(o, {{0, 0}, {10, 0}, {20, 10, 0, 0, true}, {30, 10}});
    drawObject(o, dc, rect, inputs);
    EXPECT_EQ(shapes(dc), "M10,119 L10,119 L20,119 M30,110 L30,110 L40,110");
}

// The newSegment flag on the fifth point splits the eight points into two polygons of four,
// closing points included. Fill is the object colour, the outline near-black makeColor(1, 1, 1) at
// the thick width 2; (30, 50) maps to (40, 70) and (60, 60) to (70, 60).
TEST_F(ObjectDrawTest, PolygonsAreFilledInTheObjectColourAndOutlinedNearBlack) {
    const Color color = makeColor(200, 30, 40);
    PlotObject o;
    o.type = kPolygon;
    o.color = color;
    o.lineWidth = kWidthThick;
    // A closed triangle, a blank line, a second closed triangle.
    fill(o, {{10, 10},
             {50, 10},
             {30, 50},
             {10, 10},
             {60, 60, 0, 0, true},
             {90, 60},
             {75, 90},
             {60, 60}});
    drawObject(o, dc, rect, inputs);
    const auto polygons = dc.opsOf(Kind::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    for (const auto& p : polygons) {
        EXPECT_EQ(p.points.size(), 4u);
        EXPECT_FALSE(p.brush.hollow);
        EXPECT_EQ(p.brush.color, color);
        EXPECT_EQ(p.pen.color, makeColor(1, 1, 1));
        EXPECT_EQ(p.pen.width, 2);
    }
    EXPECT_EQ(polygons[0].points[2].x, 40);
    EXPECT_EQ(polygons[0].points[2].y, 70);
    EXPECT_EQ(polygons[1].points[0].x, 70);
    EXPECT_EQ(polygons[1].points[0].y, 60);
}

// x steps by 0.005 so every point stays inside the view. 19999 points still make one filled
// polygon; at 20000 none is made and the points are drawn as lines in the object colour.
TEST_F(ObjectDrawTest, PolygonOfTwentyThousandPointsIsAnOpenLine) {
    struct Case {
        std::int32_t count;
        size_t polygons;
    };
    const Case cases[] = {{19999, 1}, {20000, 0}};
    const Color color = makeColor(0, 0, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        RecordingCanvas canvas;
        PlotObject o;
        o.type = kPolygon;
        o.color = color;
        fillSeries(o, c.count, 0, 0.005, [](std::int32_t i) { return 50.0 + (i % 40); });
        drawObject(o, canvas, rect, inputs);
        EXPECT_EQ(canvas.opsOf(Kind::Polygon).size(), c.polygons);
        if (c.polygons == 0) {
            const auto lines = canvas.opsOf(Kind::LineTo);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].pen.color, color);
        }
    }
}

TEST_F(ObjectDrawTest, PenWidthsAndStyles) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::int32_t dotSize;
        std::int32_t lineWidth;
        std::int32_t lineStyle;
        double penScale;
        int width;
        PenStyle style;
    };
    // Widths: thin 1, thick 2, fat 3. Dots take theirs from dotSize, small 1, medium 4, large 7,
    // and are always solid, even with a dash style. Unknown width or style codes fall back to 1
    // and solid. penScale multiplies and truncates: fat 3 * 6 = 18, large 7 * 6 = 42, thick 2 *
    // 2.7 = 5.4 gives 5.
    const Case cases[] = {
        {"thin", kLine, 0, kWidthThin, kStyleSolid, 1, 1, PenStyle::Solid},
        {"thick dash", kLine, 0, kWidthThick, kStyleDash, 1, 2, PenStyle::Dash},
        {"fat dotdash", kBars, 0, kWidthFat, kStyleDotDash, 1, 3, PenStyle::DashDot},
        {"unknown width and style", kVSpike, 0, 9, 9, 1, 1, PenStyle::Solid},
        {"small dot", kDots, kDotSmall, 0, kStyleDash, 1, 1, PenStyle::Solid},
        {"medium dot", kDots, kDotMedium, 0, 0, 1, 4, PenStyle::Solid},
        {"large dot", kDots, kDotLarge, 0, 0, 1, 7, PenStyle::Solid},
        {"fat, printed", kLine, 0, kWidthFat, 0, 6, 18, PenStyle::Solid},
        {"large dot, printed", kDots, kDotLarge, 0, 0, 6, 42, PenStyle::Solid},
        {"thick, scale truncated", kLine, 0, kWidthThick, 0, 2.7, 5, PenStyle::Solid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inputs.penScale = c.penScale;
        RecordingCanvas canvas;
        PlotObject o;
        o.type = c.type;
        o.dotSize = c.dotSize;
        o.lineWidth = c.lineWidth;
        o.lineStyle = c.lineStyle;
        fill(o, {{10, 10}, {20, 20}});
        const ObjectPaint paint = drawObject(o, canvas, rect, inputs);
        const auto lines = canvas.opsOf(Kind::LineTo);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].pen.width, c.width);
        EXPECT_EQ(lines[0].pen.style, c.style);
        // The returned ObjectPaint reports the same width, and the style as its int value.
        EXPECT_EQ(paint.penWidth, c.width);
        EXPECT_EQ(paint.penStyle, static_cast<int>(c.style));
    }
}

// At penScale 6 the fat line pen is 3 * 6 = 18 and its marker four wider, while the size circle
// keeps width 1 and an unscaled radius.
TEST_F(ObjectDrawTest, PrintedPageScalesPensButNotMarkersOrCircles) {
    inputs.penScale = 6;
    processValues().drawSizeCircles = 1;

    PlotObject line;
    line.type = kLine;
    line.lineWidth = kWidthFat;
    line.lineDot = 1;
    fill(line, {{10, 10}});
    drawObject(line, dc, rect, inputs);
    const auto lines = dc.opsOf(Kind::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen.width, 18);
    EXPECT_EQ(lines[1].pen.width, 18 + 4);  // the marker
    EXPECT_EQ(dc.pen().width, 1);           // and everything put back afterwards

    RecordingCanvas canvas;
    PlotObject dots;
    dots.type = kDots;
    dots.dotSize = kDotLarge;
    fill(dots, {{10, 10, 3}});
    drawObject(dots, canvas, rect, inputs);
    const auto circles = canvas.opsOf(Kind::Ellipse);
    ASSERT_EQ(circles.size(), 1u);
    // Radius size 3 + 5 = 8, so the rect runs from centre - 8 to centre + 9.
    EXPECT_EQ(circles[0].rect, (Rect{20 - 8, 110 - 8, 20 + 9, 110 + 9}));
    EXPECT_EQ(circles[0].pen.width, 1);
}

TEST_F(ObjectDrawTest, PointColoursSwitchThePenOnlyWhenTheyDiffer) {
    const Color own = makeColor(10, 10, 10);
    const Color red = makeColor(255, 0, 0);
    const Color blue = makeColor(0, 0, 255);
    PlotObject o;
    o.type = kLine;
    o.color = own;
    o.lineDot = 1;
    // Colour 0 stands for the object's own colour. In order the points give own, red, red, blue,
    // own and own again, so the pen changes only at red, at blue and on the return to own.
    fill(o, {{0, 10, 0, 0},
             {10, 10, 0, red},
             {20, 10, 0, red},
             {30, 10, 0, blue},
             {40, 10, 0, own},
             {50, 10, 0, 0}});
    const Pen before = dc.pen();
    const ObjectPaint paint = drawObject(o, dc, rect, inputs);

    std::vector<Color> segmentColors;
    std::vector<Color> markerColors;
    for (const auto& op : dc.opsOf(Kind::LineTo))
        (op.pen.width == 1 ? segmentColors : markerColors).push_back(op.pen.color);
    EXPECT_EQ(segmentColors, (std::vector<Color>{own, red, red, blue, own, own}));
    EXPECT_EQ(markerColors, segmentColors);  // the marker takes the point's pen colour
    // Object pen, red, blue, own, and the restore; plus two per marker (select, restore).
    EXPECT_EQ(dc.penChanges, 5 + 2 * 6);
    EXPECT_EQ(dc.pen(), before);
    // The object's colour is reported, though points switched the pen to red and blue on the way.
    EXPECT_EQ(paint.penColor, own);
}

// Each type, plain and stepped, with markers, size circles, coloured points and a new segment: the
// pen and brush set on the canvas beforehand must be back after the draw, and something must have
// been drawn.
TEST_F(ObjectDrawTest, EveryTypeRestoresPenAndBrush) {
    processValues().drawSizeCircles = 1;
    const std::int32_t types[] = {kLine, kVLine, kHLine, kVSpike, kHSpike, kDots, kBars, kPolygon};
    for (std::int32_t type : types) {
        for (int square : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " square " << square);
            RecordingCanvas canvas;
            canvas.setPen(Pen{PenStyle::Dash, 1, 0x123456});
            canvas.setBrush(Brush{false, 0x654321});
            const Pen pen = canvas.pen();
            const Brush brush = canvas.brush();
            PlotObject o;
            o.type = type;
            o.square = square;
            o.lineDot = 1;
            o.color = 0x00FF00;
            fill(o, {{10, 10, 2, 0xFF}, {20, 30, 2}, {30, 10, 2, 0xFF00, true}, {40, 20, 2}});
            drawObject(o, canvas, rect, inputs);
            EXPECT_FALSE(canvas.ops.empty());
            EXPECT_EQ(canvas.pen(), pen);
            EXPECT_EQ(canvas.brush(), brush);
        }
    }
}

// A vspike has sizes, so screen positions are stored with the date offset: point 0 at x 10 is
// column 10 + 10 + 3 = 23, row 120 - 10 = 110; point 2 at (30, 40) is column 43, row 80.
TEST_F(ObjectDrawTest, ScreenPositionsAreStoredForObjectsWithSizes) {
    PlotObject o;
    o.type = kVSpike;
    fill(o, {{10, 10, 1}, {20, 30, 2}, {30, 40, 3}});
    inputs.dateOffsetX = 3;
    drawObject(o, dc, rect, inputs);
    EXPECT_EQ(o.points.screenX(0), 10 + 10 + 3);
    EXPECT_EQ(o.points.screenY(0), 110);
    EXPECT_EQ(o.points.screenX(2), 10 + 30 + 3);
    EXPECT_EQ(o.points.screenY(2), 80);
    EXPECT_EQ(o.firstDrawn, 0);
    EXPECT_EQ(o.lastDrawn, 2);
}

TEST_F(ObjectDrawTest, WorldValuesFarOutsideTheViewStayWithinPixelRange) {
    // A deep zoom: the second point lies about 1e17 pixels to the right and far below.
    setWindow(0, 1, 0, 1);
    PlotObject o;
    o.type = kLine;
    fill(o, {{0.5, 0.5}, {1e15, -9e8}});
    drawObject(o, dc, rect, inputs);
    const auto lines = dc.opsOf(Kind::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    // Both ends are clamped to kMaxPixelOffset, x measured from rect.left and y from rect.bottom.
    EXPECT_EQ(lines[1].to.x, rect.left + kMaxPixelOffset);
    EXPECT_EQ(lines[1].to.y, rect.bottom + kMaxPixelOffset);

    // truncToPixels drops the fraction toward zero, clamps to plus or minus kMaxPixelOffset and
    // turns NaN into 0.
    EXPECT_EQ(truncToPixels(-3.9), -3);
    EXPECT_EQ(truncToPixels(3.9), 3);
    EXPECT_EQ(truncToPixels(-1e20), -kMaxPixelOffset);
    EXPECT_EQ(truncToPixels(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
