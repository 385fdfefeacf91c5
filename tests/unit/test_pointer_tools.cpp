/*
 * Tests the pointer tools of a plot view against a fixed layout in which each column and row maps
 * to a known world value, so readouts, copy texts and zooms can be checked digit for digit.
 * Drawing goes to PixelGrid, an in-memory bit grid whose inversions cancel out, so a tool that
 * erases its own lines must leave the grid empty. Before each test the fixture resets the shared
 * process values and places the view. The status pane and repaint count are read back from the
 * capturing host. Size hits use points whose screen positions are set directly, as a paint would
 * leave them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/plot_state.h"
#include "model/process_values.h"
#include "render/overlay.h"
#include "render/value_format.h"
#include "support/capturing_host.h"
#include "ui/pointer_tools.h"

namespace {

// The shown pixels as one bit each: inverting flips them. Everything starts clear, so the
// pixels that are set are exactly those inverted an odd number of times.
class PixelGrid : public PixelInverter {
  public:
    // Bits are stored row by row, width times height of them, one byte each.
    PixelGrid(int width, int height)
        : width_(width), height_(height), bits_(std::size_t(width * height)) {}
    void invertRect(const Rect& r) override {
        // The rectangle is half-open (right and bottom excluded) and clipped to the grid, so one
        // reaching past an edge inverts only the part on the grid; an empty or inverted rectangle
        // runs no loop.
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, height_); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, width_); ++x)
                bits_[std::size_t(y * width_ + x)] ^= 1;
    }
    // No bounds check: callers keep x in 0..width-1 and y in 0..height-1.
    bool at(int x, int y) const { return bits_[std::size_t(y * width_ + x)] != 0; }
    // Zero after a tool has erased everything it drew.
    int count() const {
        int n = 0;
        for (auto b : bits_)
            n += b;
        return n;
    }
    int countInRow(int y) const {
        int n = 0;
        for (int x = 0; x < width_; ++x)
            n += at(x, y);
        return n;
    }
    int countInColumn(int x) const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            n += at(x, y);
        return n;
    }

  private:
    int width_, height_;
    std::vector<std::uint8_t> bits_;
};

// View x 0..100, y 0..10 over a plot rectangle of 1000 x 700 pixels at (50, 20): a column
// is 0.1 world units, a row 1/70. Row 195 reads y 7.5, row 265 reads 6.5.
struct Pointer : ::testing::Test {
    // Records what the code under test writes to status panes and how often it asks for a repaint.
    ScopedCapturingHost host;
    // owned is declared before state, so state binds to an object that is already built.
    std::unique_ptr<PlotState> owned = std::make_unique<PlotState>();
    PlotState& state = *owned;
    ShownLayout shown;  // where the view last showed the plot
    PointerState pointer;
    // 1100 x 800 covers the whole plot rectangle with room outside it, so lines drawn off the plot
    // still land in the grid.
    PixelGrid screen{1100, 800};

    void SetUp() override {
        // The process values are shared across tests, so they are reset first; otherwise a decimal
        // count set by one test would carry into the next.
        processValues() = ProcessValues{};
        processValues().yLabelDecimals = 1;
        state.dataXMin = 0;
        state.dataXMax = 100;
        state.dataYMin = 0;
        state.dataYMax = 10;
        state.view = {0, 0, 100, 10};
        // Left, top, right, bottom: columns 50..1049 and rows 20..719 are inside.
        shown.plotRect = {50, 20, 1050, 720};
        shown.topMargin = 20;
    }
    // readout shifts both rows by topMargin before calling crossHairReadout, so callers pass the
    // rows startPointer and movePointer take: a press at 300,195 there shows the same text as
    // readout(300, 195, 300, 195).
    std::string readout(int anchorColumn, int anchorRow, int column, int row) {
        PointerState p;
        p.pointerMode = kPointerCrossHair;
        p.anchorX = anchorColumn;
        p.anchorY = anchorRow + shown.topMargin;
        return crossHairReadout(state, shown, p, column, row + shown.topMargin);
    }
};

// formatDate writes into the buffer, which becomes the returned string.
std::string dateText(double seconds) {
    char buffer[64];
    formatDate(buffer, sizeof buffer, seconds);
    return buffer;
}

// Each readout gives the value under the pointer, then after the colon its distance from the
// press. For float, column 300 is (300 - 50) x 0.1 = 25 and column 290 is 24, a distance of
// -1.000; row 265 is 10 - 245/70 = 6.5.
TEST_F(Pointer, ReadoutOnEveryAxisType) {
    struct Case {
        const char* name;
        std::int32_t style;
        double xTo;  // the view is 0..xTo
        int decimals;
        int anchorColumn, anchorRow, column, row;
        std::string want;
    };
    const double day = 86400;
    // A view of 2 days over 1000 columns gives 172.8 seconds a column; column 800 is 750 columns
    // in, 129600 seconds, which is jan2.
    const double jan2 = 1.5 * day;  // noon of 2 Jan 1970 in UTC, a whole day off midnight
    // The time view of 1e9 units over 1000 columns is one second a column: column 540 is 490
    // seconds, 00:08:10, and ten columns left of the press reads as a negative 00:00:10. The int
    // view is one unit a column, so column 299 is 249. A date readout shows ? for its distance.
    const std::vector<Case> cases = {
        {"float at the press", kXFloat, 100, 1, 300, 195, 300, 195,
         " X: 25.000  :  0.000    Y: 7.5  :  0.0"},
        {"float left and down", kXFloat, 100, 1, 300, 195, 290, 265,
         " X: 24.000  :  - 1.000    Y: 6.5  :  -1.0"},
        {"float right and up, no decimals", kXFloat, 100, 0, 290, 265, 300, 195,
         " X: 25.000  :  1.000    Y:   8  :    1"},
        // 1000 seconds over 1000 columns: one second a column.
        {"time left of the press", kXTime, 1e9, 1, 550, 195, 540, 195,
         " X: 00:08:10.000 000  :  - 00:00:10.000 000    Y: 7.5  :  0.0"},
        {"time right of the press", kXTime, 1e9, 1, 540, 195, 550, 195,
         " X: 00:08:20.000 000  :  00:00:10.000 000    Y: 7.5  :  0.0"},
        {"int", kXInt, 1000, 1, 300, 195, 310, 195, " X: 260  :  10    Y: 7.5  :  0.0"},
        {"int truncates toward zero", kXInt, 1000, 1, 300, 195, 299, 195,
         " X: 249  :  - 1    Y: 7.5  :  0.0"},
        {"date", kXDate, 2 * day, 1, 50, 195, 800, 195,
         " X: " + dateText(jan2) + "  :  ?    Y: 7.5  :  0.0"},
    };
    for (const Case& c : cases) {
        state.xStyle = c.style;
        state.view.xTo = c.xTo;
        processValues().yLabelDecimals = c.decimals;
        EXPECT_EQ(readout(c.anchorColumn, c.anchorRow, c.column, c.row), c.want) << c.name;
    }

    // A default PointerState is not in cross-hair mode, so no text is built.
    PointerState idle;
    EXPECT_EQ(crossHairReadout(state, shown, idle, 300, 215), "") << "no readout while idle";
}

// A y-label decimal count far beyond what a double holds must not make a huge text.
TEST_F(Pointer, ReadoutBoundsTheDecimals) {
    // The readout must cap this decimal count rather than build a text that long.
    processValues().yLabelDecimals = 2000000000;
    EXPECT_LT(readout(300, 195, 300, 195).size(), 200u);
}

// With xTo 100000 each column is 100 units, so column 173 is 12300, read as 12300.000 and cut to
// ^12300.00; column 0 lies 50 columns left of the plot, giving -5.000.
TEST_F(Pointer, CopyTextIsTheXReadoutCutToNineCharacters) {
    struct Case {
        const char* name;
        std::int32_t style;
        double xTo;
        int column;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"float", kXFloat, 100, 300, "^25.000"},
        {"long float", kXFloat, 100000, 50 + 123, "^12300.00"},
        {"time drops the fraction", kXTime, 1e9, 550, "^00:08:20"},
        {"int", kXInt, 1000, 300, "^250"},
        {"date keeps month, day and two year digits", kXDate, 86400 * 2, 800,
         ("^" + dateText(86400 * 1.5)).substr(0, 9)},
        {"left of the plot", kXFloat, 100, 0, "^-5.000"},
    };
    for (const Case& c : cases) {
        state.xStyle = c.style;
        state.view.xTo = c.xTo;
        EXPECT_EQ(copyXText(state, shown, c.column), c.want) << c.name;
    }
}

// Objects with sizes, their screen positions as a paint leaves them.
struct SizePoint {
    int sx, sy;
    double size;
};

// ASSERT_TRUE in a void helper returns from it at the first failure, leaving the object part
// filled, and the test goes on. Each point gets its index and its size.
void placePoints(PlotObject& o, const std::vector<SizePoint>& pts) {
    const auto n = static_cast<std::int32_t>(pts.size());
    ASSERT_TRUE(o.resizePoints(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const SizePoint& p = pts[std::size_t(i)];
        ASSERT_TRUE(o.points.set(i, i, 0, p.size, 0, false));
        o.points.setScreen(i, p.sx, p.sy);
    }
    // The drawn range is set by hand to span every point, and the object made visible, so the hit
    // search covers all of them.
    o.pointCount = n;
    o.firstDrawn = 0;
    o.lastDrawn = n - 1;
    o.visible = 1;
}

// The hit box reaches three pixels sideways (four is out); four rows up is still in, seven down is
// out. At 101,101 the first two points are both hits, so the text gives their sum 12 then each
// size.
TEST_F(Pointer, SizeReadoutOfTheHitsUnderThePointer) {
    state.objectCount = 3;
    placePoints(state.object(0), {{100, 100, 5}, {102, 103, 7}, {120, 100, 9}});
    placePoints(state.object(1), {{100, 100, 11}});
    // Its point sits on the same pixel as the first one, so a hit from it would change the texts
    // below.
    state.object(1).visible = 0;  // hidden: no hits
    placePoints(state.object(2), {});
    struct Case {
        int x, y;
        std::string want;
    };
    const std::vector<Case> cases = {
        {101, 101, "sum 12.00 :: 5.00 : 7.00"},
        {98, 98, "5.00"},   // the first point alone: three pixels left, three up
        {96, 100, ""},      // four pixels sideways is out
        {97, 100, "5.00"},  // three is in
        {102, 96, "5.00"},  // four up is in (the second point is 7 down)
        {120, 100, "9.00"},
        {60, 60, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeReadout(state, c.x, c.y), c.want) << c.x << "," << c.y;
}

// The bisection must find every point of the hit box, also where many points share a few
// columns on either side of the pointer: compared with a walk over every point.
TEST_F(Pointer, SizeHitsMatchAFullWalk) {
    // 400 points, five to a column across columns 100..179, rows 100..102, all within the vertical
    // reach of row 101.
    std::vector<SizePoint> pts;
    for (int i = 0; i < 400; ++i)
        pts.push_back({100 + i / 5, 100 + (i % 3), 1.0});
    PlotObject& o = state.object(0);
    placePoints(o, pts);
    // Pointer columns 90..199 cover both ends of the run, where the box holds part of the points
    // or none.
    for (int x = 90; x < 200; ++x) {
        int expected = 0;
        for (const SizePoint& p : pts)
            if (x - 4 < p.sx && p.sx < x + 4) ++expected;
        std::string text;
        double sum = 0;
        EXPECT_EQ(collectSizeHits(o, x, 101, text, sum, 100000), expected) << "x " << x;
        // Each size is 1, so the sum equals the hit count.
        EXPECT_EQ(sum, expected) << "x " << x;
    }
}

// Many hits, or one huge value, make a text of bounded length.
TEST_F(Pointer, SizeTextStaysWithinItsRoom) {
    state.objectCount = 2;
    // 400 hits of 1e20 on one pixel; the text must stay within 300 characters and still start with
    // the sum.
    placePoints(state.object(0), std::vector<SizePoint>(200, {100, 100, 1e20}));
    placePoints(state.object(1), std::vector<SizePoint>(200, {100, 100, 1e20}));
    const std::string many = sizeReadout(state, 100, 100);
    EXPECT_LE(many.size(), 300u);
    // rfind from position 0 matches only at the start.
    EXPECT_EQ(many.rfind("sum ", 0), 0u);

    state.objectCount = 1;
    // A single value of 1e300 must also stay within the bound.
    placePoints(state.object(0), {{100, 100, 1e300}});
    EXPECT_LE(sizeReadout(state, 100, 100).size(), 300u);
}

// Rows 195 and 370 read 10 - 175/70 = 7.5 and 10 - 350/70 = 5. The band gives the same window from
// whichever corner it was dragged; one under 16 pixels wide or with no height leaves the view
// alone and asks for no repaint.
TEST_F(Pointer, BandZoomsToWhatLayUnderItInAnyDirection) {
    // Columns 300 and 550, rows 195 and 370: world x 25..50, y 5..7.5.
    const ViewWindow want{25, 5, 50, 7.5};
    // Each pair is press then release: both diagonals, each way.
    const Point corners[4][2] = {{{300, 195}, {550, 370}},
                                 {{550, 370}, {300, 195}},
                                 {{550, 195}, {300, 370}},
                                 {{300, 370}, {550, 195}}};
    for (const auto& c : corners) {
        // Reset so each corner starts from the whole view.
        state.view = {0, 0, 100, 10};
        EXPECT_TRUE(zoomToBand(state, shown, c[0], c[1]));
        EXPECT_NEAR(state.view.xFrom, want.xFrom, 1e-9);
        EXPECT_NEAR(state.view.xTo, want.xTo, 1e-9);
        EXPECT_NEAR(state.view.yFrom, want.yFrom, 1e-9);
        EXPECT_NEAR(state.view.yTo, want.yTo, 1e-9);
    }

    struct Case {
        const char* name;
        Point press, release;
        bool zooms;
    };
    const std::vector<Case> cases = {
        {"15 pixels wide", {300, 195}, {315, 370}, false},
        {"15 pixels leftwards", {315, 195}, {300, 370}, false},
        {"16 pixels wide", {300, 195}, {316, 370}, true},
        {"no height", {300, 195}, {550, 195}, false},
    };
    for (const Case& c : cases) {
        state.view = {0, 0, 100, 10};
        // Reset so the count is of this call alone; a zoom repaints once.
        host.repaints = 0;
        EXPECT_EQ(zoomToBand(state, shown, c.press, c.release), c.zooms) << c.name;
        EXPECT_EQ(host.repaints, c.zooms ? 1 : 0) << c.name;
        if (!c.zooms) {
            EXPECT_EQ(state.view.xTo, 100) << c.name;
        }
    }
}

TEST(Overlay, EveryOutlinePixelIsInvertedOnce) {
    // Left, top, right, bottom: bands one and two pixels thick, a 2 x 3 band, and one with no
    // width, which must invert nothing. Where edges overlap in a thin band a pixel must still flip
    // once, not twice back to clear.
    const Rect bands[] = {{10, 10, 30, 20}, {10, 10, 11, 20}, {10, 10, 30, 11},
                          {10, 10, 30, 12}, {10, 10, 12, 13}, {10, 10, 10, 20}};
    for (const Rect& band : bands) {
        PixelGrid grid(40, 40);
        invertBand(grid, band);
        int expected = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside =
                    x >= band.left && x < band.right && y >= band.top && y < band.bottom;
                // Edge pixels are the first and last column and row inside the half-open band.
                const bool edge = inside && (x == band.left || x == band.right - 1 ||
                                             y == band.top || y == band.bottom - 1);
                EXPECT_EQ(grid.at(x, y), edge) << x << "," << y;
                expected += edge;
            }
        EXPECT_EQ(grid.count(), expected);
    }
}

TEST_F(Pointer, CrossHairFollowsInsideThePlotAndLeavesNoTrace) {
    startPointer(state, shown, pointer, screen, kPointerCrossHair, 300, 195);
    EXPECT_EQ(host.panes[kPaneMessage], " X: 25.000  :  0.000    Y: 7.5  :  0.0");
    // Both lines, the crossing pixel marked too.
    EXPECT_EQ(screen.countInRow(195), 1000);
    EXPECT_EQ(screen.countInColumn(300), 700);
    EXPECT_TRUE(screen.at(300, 195));
    EXPECT_EQ(screen.count(), 1000 + 700 - 1);

    movePointer(state, shown, pointer, screen, 290, 265);
    EXPECT_EQ(host.panes[kPaneMessage], " X: 24.000  :  - 1.000    Y: 6.5  :  -1.0");
    // With the old horizontal line erased, row 195 keeps only the pixel of the new vertical line
    // at column 290.
    EXPECT_EQ(screen.countInRow(195), 1) << "only the vertical line is left on the old row";
    EXPECT_EQ(screen.countInRow(265), 1000);
    EXPECT_EQ(screen.count(), 1000 + 700 - 1);

    // Beyond the plot the lines stop at its last column and row.
    movePointer(state, shown, pointer, screen, 5000, 5000);
    // Clamped to column 1049 and row 719, the last inside the plot rectangle.
    EXPECT_EQ(screen.countInColumn(1049), 700);
    EXPECT_EQ(screen.countInRow(719), 1000);
    // Further out nothing moves, and the readout is not rebuilt.
    host.panes[kPaneMessage] = "unchanged";
    // This clamps to the same 1049,719, so neither the lines nor the pane change.
    movePointer(state, shown, pointer, screen, 6000, 6000);
    EXPECT_EQ(host.panes[kPaneMessage], "unchanged");

    // Release inverts the lines again, leaving the grid clear, writes Ready and returns to idle.
    releasePointer(state, shown, pointer, screen, 6000, 6000);
    EXPECT_EQ(screen.count(), 0);
    EXPECT_EQ(host.panes[kPaneMessage], "Ready");
    EXPECT_EQ(pointer.pointerMode, kPointerIdle);
    EXPECT_EQ(host.repaints, 0) << "the cross-hair never repaints the plot";
}

// A press at 10,5 is drawn where it is, its lines still as long as the plot is wide and high; the
// first move clamps to the first column and row, 50 and 20, erasing the lines at 10,5.
TEST_F(Pointer, PressOutsideThePlotDrawsThereAndSnapsInOnTheFirstMove) {
    startPointer(state, shown, pointer, screen, kPointerCrossHair, 10, 5);
    EXPECT_EQ(screen.countInColumn(10), 700);
    EXPECT_EQ(screen.countInRow(5), 1000);
    movePointer(state, shown, pointer, screen, 11, 5);
    EXPECT_EQ(screen.countInColumn(50), 700);
    EXPECT_EQ(screen.countInRow(20), 1000);
    EXPECT_EQ(screen.count(), 1000 + 700 - 1);
    releasePointer(state, shown, pointer, screen, 11, 5);
    EXPECT_EQ(screen.count(), 0);
}

// Moving right by 100 columns shifts by 40 x 100/1000 = 4, so 20..60 becomes 16..56; 70 rows down
// shifts by 4 x 70/700 = 0.4, so 2..6 becomes 2.4..6.4. Each move repaints once and nothing is
// drawn on the grid.
TEST_F(Pointer, DragPanMovesTheViewByTheDraggedDistance) {
    state.view = {20, 2, 60, 6};
    startPointer(state, shown, pointer, screen, kPointerPan, 300, 195);
    EXPECT_EQ(screen.count(), 0);
    // 100 columns right: the window slides 100/1000 of its width toward smaller x.
    movePointer(state, shown, pointer, screen, 400, 195);
    EXPECT_NEAR(state.view.xFrom, 16, 1e-9);
    EXPECT_NEAR(state.view.xTo, 56, 1e-9);
    EXPECT_EQ(host.repaints, 1);
    // 70 rows down: 70/700 of the height toward larger y.
    movePointer(state, shown, pointer, screen, 400, 265);
    EXPECT_NEAR(state.view.yFrom, 2.4, 1e-9);
    EXPECT_NEAR(state.view.yTo, 6.4, 1e-9);
    EXPECT_EQ(host.repaints, 2);
    releasePointer(state, shown, pointer, screen, 400, 265);
    EXPECT_EQ(pointer.pointerMode, kPointerIdle);
    // count checks that the message pane was never written.
    EXPECT_EQ(host.panes.count(kPaneMessage), 0u) << "a pan leaves the status bar alone";
}

// Each move erases the last outline before drawing the next, so 400,300 is clear while the press
// and current corners are set. The release erases it and zooms to 25..50 by 5..7.5.
TEST_F(Pointer, BandFollowsThePointerAndZoomsOnRelease) {
    startPointer(state, shown, pointer, screen, kPointerBand, 550, 370);
    movePointer(state, shown, pointer, screen, 400, 300);
    movePointer(state, shown, pointer, screen, 300, 195);
    EXPECT_TRUE(screen.at(300, 195));
    EXPECT_TRUE(screen.at(550, 370));
    EXPECT_FALSE(screen.at(400, 300));
    releasePointer(state, shown, pointer, screen, 300, 195);
    EXPECT_EQ(screen.count(), 0);
    EXPECT_NEAR(state.view.xFrom, 25, 1e-9);
    EXPECT_NEAR(state.view.yTo, 7.5, 1e-9);
}

TEST_F(Pointer, CancelledBandChangesNothing) {
    startPointer(state, shown, pointer, screen, kPointerBand, 300, 195);
    movePointer(state, shown, pointer, screen, 550, 370);
    // Cancelling a band in progress erases it and returns true; with none left, a second cancel
    // returns false.
    EXPECT_TRUE(cancelBand(pointer, screen));
    EXPECT_EQ(screen.count(), 0);
    EXPECT_EQ(host.repaints, 0);
    EXPECT_EQ(state.view.xTo, 100);
    EXPECT_FALSE(cancelBand(pointer, screen));
}

// With sizeCircles off an idle move writes nothing. With it on, the move writes the sizes under
// the pointer, or an empty text where there are none, and records its column.
TEST_F(Pointer, IdleMoveShowsSizesOnlyWithSizeCirclesOn) {
    state.objectCount = 1;
    placePoints(state.object(0), {{100, 100, 5}});
    movePointer(state, shown, pointer, screen, 100, 100);
    EXPECT_EQ(host.panes.count(kPaneMessage), 0u);
    state.sizeCircles = 1;
    movePointer(state, shown, pointer, screen, 100, 100);
    EXPECT_EQ(host.panes[kPaneMessage], "5.00");
    movePointer(state, shown, pointer, screen, 300, 300);
    EXPECT_EQ(host.panes[kPaneMessage], "");
    EXPECT_EQ(pointer.lastMouseX, 300);
}

// Position on Hover: the position under the pointer with no button held, in the readout's
// forms, no line drawn; off the plot, and on leaving the view, the pane says "Ready" again.
TEST_F(Pointer, HoverShowsThePositionWithoutDrawing) {
    const double day = 86400;
    struct Case {
        const char* name;
        std::int32_t style;
        double xTo;
        int column, row;
        std::string want;
    };
    // Column 49 is left of the plot and row 720 below it, as the bottom is excluded; column 50 and
    // row 20 read 0 and 10.
    const std::vector<Case> cases = {
        {"float", kXFloat, 100, 300, 195, " X: 25.000    Y: 7.5"},
        {"time in microseconds", kXTime, 1e9, 540, 195, " X: 00:08:10.000 000    Y: 7.5"},
        {"int", kXInt, 1000, 299, 265, " X: 249    Y: 6.5"},
        {"date", kXDate, 2 * day, 800, 195, " X: " + dateText(1.5 * day) + "    Y: 7.5"},
        {"first column and row", kXFloat, 100, 50, 20, " X: 0.000    Y: 10.0"},
        {"left of the plot", kXFloat, 100, 49, 195, ""},
        {"below the plot", kXFloat, 100, 300, 720, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.xStyle = c.style;
        state.view.xTo = c.xTo;
        EXPECT_EQ(positionReadout(state, shown, c.column, c.row), c.want);
    }

    state.xStyle = kXFloat;
    state.view.xTo = 100;
    movePointer(state, shown, pointer, screen, 300, 195);
    EXPECT_EQ(host.panes.count(kPaneMessage), 0u) << "off by default";
    setPositionOnHover(pointer, true);
    movePointer(state, shown, pointer, screen, 300, 195);
    EXPECT_EQ(host.panes[kPaneMessage], " X: 25.000    Y: 7.5");
    EXPECT_EQ(screen.count(), 0) << "no cross-hair is drawn on hover";
    EXPECT_EQ(host.repaints, 0);
    // Column 10 is left of the plot, so the pane gets Ready rather than an empty text.
    movePointer(state, shown, pointer, screen, 10, 195);
    EXPECT_EQ(host.panes[kPaneMessage], "Ready") << "off the plot";
    movePointer(state, shown, pointer, screen, 290, 265);
    EXPECT_EQ(host.panes[kPaneMessage], " X: 24.000    Y: 6.5");
    leavePointer(pointer);
    EXPECT_EQ(host.panes[kPaneMessage], "Ready") << "leaving the view";

    // The held button keeps its cross-hair and readout; the release says "Ready".
    startPointer(state, shown, pointer, screen, kPointerCrossHair, 300, 195);
    // A held cross-hair overrides hover: its readout with distances, and its lines drawn.
    movePointer(state, shown, pointer, screen, 290, 265);
    EXPECT_EQ(host.panes[kPaneMessage], " X: 24.000  :  - 1.000    Y: 6.5  :  -1.0");
    EXPECT_EQ(screen.count(), 1000 + 700 - 1);
    releasePointer(state, shown, pointer, screen, 290, 265);
    EXPECT_EQ(host.panes[kPaneMessage], "Ready");

    // Size values win where there are any; switching off hands the pane back.
    state.objectCount = 1;
    placePoints(state.object(0), {{100, 100, 5}});
    state.sizeCircles = 1;
    movePointer(state, shown, pointer, screen, 100, 100);
    EXPECT_EQ(host.panes[kPaneMessage], "5.00");
    // No sizes under 300,195, so hover shows the position again.
    movePointer(state, shown, pointer, screen, 300, 195);
    EXPECT_EQ(host.panes[kPaneMessage], " X: 25.000    Y: 7.5");
    // Turning hover off writes Ready by itself, with no move needed.
    setPositionOnHover(pointer, false);
    EXPECT_EQ(host.panes[kPaneMessage], "Ready");
}

}  // namespace
