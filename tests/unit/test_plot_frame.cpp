#include <gtest/gtest.h>

#include <cfloat>
#include <set>
#include <string>
#include <vector>

#include "model/plot_state.h"
#include "model/process_values.h"
#include "render/plot_frame.h"
#include "support/capturing_host.h"
#include "support/recording_canvas.h"

namespace {

using Kind = RecordingCanvas::Kind;
using Op = RecordingCanvas::Op;

// Process-wide values are reset before the plot state is built.
struct ProcessReset {
    ProcessReset() { processValues() = ProcessValues{}; }
};

class FrameTest : public ::testing::Test {
  protected:
    FrameTest() {
        state.view.xFrom = 0;
        state.view.xTo = 60;
        state.view.yFrom = 0;
        state.view.yTo = 10;
    }

    // An area 436 high gives a font of 19 (bounded), a top margin of 8 and a bottom margin
    // of 28, so the plot is 400 high: y scales come out exact. 800 wide: left margin 91
    // ("9999.999" at 0.6 x 19 per character), right margin 16, plot 693 wide.
    Rect draw(Rect area = {0, 0, 800, 436}) {
        steps = drawFrame(state, layout, dc, area);
        return area;
    }

    // Columns of the vertical grid lines, in drawing order.
    std::vector<int> gridColumns() const {
        std::vector<int> columns;
        for (const Op& op : dc.opsOf(Kind::LineTo))
            if (op.from.x == op.to.x && op.from.y != op.to.y &&
                (columns.empty() || columns.back() != op.to.x))
                columns.push_back(op.to.x);
        return columns;
    }

    // Rows of the horizontal grid lines (the bottom line first), in drawing order.
    std::vector<int> gridRows() const {
        std::vector<int> rows;
        for (const Op& op : dc.opsOf(Kind::LineTo))
            if (op.from.y == op.to.y && (rows.empty() || rows.back() != op.to.y))
                rows.push_back(op.to.y);
        return rows;
    }

    // Texts written at column `x` (the y labels stand at area.left + 2) or elsewhere.
    std::vector<std::string> textsAt(int x, bool atX) const {
        std::vector<std::string> out;
        for (const Op& op : dc.opsOf(Kind::Text))
            if ((op.to.x == x) == atX) out.push_back(op.text);
        return out;
    }

    ProcessReset reset;
    ScopedCapturingHost host;
    RecordingCanvas dc;
    PlotState state;
    FrameLayout layout;
    FrameSteps steps;  // of the last draw
};

TEST_F(FrameTest, SixLinesOverZeroToSixtyLieInTheMiddleOfTheirBands) {
    const Rect plot = draw();
    EXPECT_EQ(plot, (Rect{91, 8, 784, 408}));
    EXPECT_EQ(layout.leftMargin, 91);
    EXPECT_EQ(layout.topMargin, 8);

    // World 5, 15, ..., 55 at 693 / 60 pixels per unit from column 91.
    EXPECT_EQ(gridColumns(), (std::vector<int>{148, 264, 379, 495, 610, 726}));

    // Each line spans the whole area: axis tick (6 = trunc(436 x 0.015)), grid, axis tick.
    const Pen axis{PenStyle::Solid, 1, state.axisColor};
    const Pen grid{PenStyle::Solid, 1, state.gridColor};
    ASSERT_GE(dc.ops.size(), 4u);
    EXPECT_EQ(dc.ops[0].kind, Kind::MoveTo);
    EXPECT_EQ(dc.ops[0].to.x, 148);
    EXPECT_EQ(dc.ops[0].to.y, 435);
    const struct {
        int y;
        Pen pen;
    } segments[] = {{430, axis}, {6, grid}, {0, axis}};
    for (int i = 0; i < 3; ++i) {
        const Op& op = dc.ops[static_cast<std::size_t>(i + 1)];
        EXPECT_EQ(op.kind, Kind::LineTo);
        EXPECT_EQ(op.to.x, 148);
        EXPECT_EQ(op.to.y, segments[i].y);
        EXPECT_EQ(op.pen, segments[i].pen);
    }

    // Labels centred on their lines along the bottom (436 - 19 - 1).
    const std::vector<Op> texts = dc.opsOf(Kind::Text);
    std::vector<std::string> xLabels;
    for (const Op& op : texts)
        if (op.to.y == 416) xLabels.push_back(op.text);
    EXPECT_EQ(xLabels, (std::vector<std::string>{"5.000", "15.000", "25.000", "35.000", "45.000",
                                                 "55.000"}));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].to.x, 148 - 28);  // "5.000" is 57 pixels wide

    // The bottom line at the plot's bottom edge, then the y lines at 1, 3, 5, 7, 9 (step 2,
    // 40 pixels per unit), each with its label just above it.
    EXPECT_EQ(gridRows(), (std::vector<int>{408, 368, 288, 208, 128, 48}));
    std::vector<Point> yLabelAt;
    for (const Op& op : texts)
        if (op.to.x == 2) yLabelAt.push_back(op.to);
    ASSERT_EQ(yLabelAt.size(), 5u);
    EXPECT_EQ(yLabelAt[0].y, 368 - 19);
    EXPECT_EQ(yLabelAt[4].y, 48 - 19);
    EXPECT_EQ(textsAt(2, true), (std::vector<std::string>{"1", "3", "5", "7", "9"}));

    EXPECT_EQ(steps.x, "  10.000000 ");
    EXPECT_EQ(steps.y, "  2.0000000000");
}

TEST_F(FrameTest, LeavesTextColoursSetAndRestoresPenAndFont) {
    state.textColor = 0x0000AA;
    layout.textBackColor = 0x123456;
    const Pen penBefore = dc.pen();
    const FontSpec fontBefore = dc.font();
    draw();
    for (const Op& op : dc.opsOf(Kind::Text)) {
        EXPECT_EQ(op.textColor, 0x0000AAu);
        EXPECT_EQ(op.backgroundColor, 0x123456u);
        EXPECT_EQ(op.fontHeight, 19);
    }
    EXPECT_EQ(dc.pen(), penBefore);
    EXPECT_EQ(dc.font().height, fontBefore.height);
    EXPECT_EQ(dc.font().face, fontBefore.face);
}

TEST_F(FrameTest, EqualYBoundsAreFramedAsATwoTenthsWindow) {
    state.view.yFrom = 5;
    state.view.yTo = 5;
    processValues().yLabelDecimals = 2;
    draw();
    EXPECT_EQ(textsAt(2, true), (std::vector<std::string>{"4.92", "4.96", "5.00", "5.04", "5.08"}));
    EXPECT_EQ(steps.y, "  0.0400000000");
    // The axes only: the view itself is untouched.
    EXPECT_EQ(state.view.yFrom, 5);
    EXPECT_EQ(state.view.yTo, 5);
}

TEST_F(FrameTest, FontHeightFollowsTheAreaUpToTheBound) {
    const struct {
        int height;
        int bound;
        int expected;
    } cases[] = {
        {400, 19, 19},                                  // 20, bounded
        {300, 19, 15}, {1000, 70, 50}, {6204, 70, 70},  // a printed page
        {10, 19, 1},                                    // trunc(0.5) would ask for no height at all
    };
    for (const auto& c : cases) {
        dc.ops.clear();
        layout.maxFontHeight = c.bound;
        draw({0, 0, 800, c.height});
        EXPECT_EQ(layout.fontHeight, c.expected) << c.height;
        EXPECT_TRUE(layout.hasGraphFont);
        EXPECT_EQ(layout.graphFont.height, c.expected);
        EXPECT_EQ(layout.graphFont.averageWidth, c.expected * 4 / 10);
        EXPECT_EQ(layout.graphFont.weight, 100);
        EXPECT_TRUE(layout.graphFont.fixedPitch);
        EXPECT_EQ(layout.graphFont.face, "DejaVu Sans Mono");
        EXPECT_EQ(layout.graphFontDesc.height, c.expected);
        EXPECT_EQ(layout.labelWidth, 8 * c.expected * 6 / 10);
        EXPECT_EQ(layout.labelHeight, c.expected);
        for (const Op& op : dc.opsOf(Kind::Text))
            EXPECT_EQ(op.fontHeight, c.expected);
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(FrameTest, FontIsMadeOnlyWhenTheHeightChanges) {
    draw({0, 0, 800, 400});
    // A canvas that now refuses fonts shows whether a font is asked for again.
    dc.failFonts = true;
    draw({0, 0, 800, 400});
    EXPECT_TRUE(host.boxes.empty());
    draw({0, 0, 800, 300});
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "NO Graph font found");
}

TEST_F(FrameTest, MissingFontIsReportedOnceAndTheCurrentFontServes) {
    dc.failFonts = true;
    layout.graphFontDesc.height = 12;  // from an earlier font: kept
    draw({0, 0, 800, 400});
    draw({0, 0, 800, 300});
    PlotState other;
    FrameLayout otherLayout;
    Rect area{0, 0, 500, 200};
    drawFrame(other, otherLayout, dc, area);

    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.boxes[0].warning);
    EXPECT_EQ(host.boxes[0].text, "NO Graph font found");
    EXPECT_EQ(processValues().fontWarningShown, 1);
    EXPECT_FALSE(layout.hasGraphFont);
    EXPECT_EQ(layout.graphFontDesc.height, 12);
    // Measured and drawn with the canvas's own font (16 high).
    EXPECT_EQ(layout.labelWidth, 8 * 16 * 6 / 10);
    EXPECT_EQ(layout.labelHeight, 16);
    const std::vector<Op> texts = dc.opsOf(Kind::Text);
    ASSERT_FALSE(texts.empty());
    for (const Op& op : texts)
        EXPECT_EQ(op.fontHeight, 16);
    EXPECT_FALSE(textsAt(2, false).empty());
}

TEST_F(FrameTest, GridCountsOfZero) {
    const struct {
        int xLines, yLines;
        Rect plot;
        int leftMargin, topMargin;
        const char* xPane;
        const char* yPane;
        bool xGrid, yGrid;
    } cases[] = {
        {0, 0, {0, 0, 800, 436}, 0, 0, "", "", false, false},
        {0, 5, {0, 8, 784, 408}, 0, 8, "", "  2.0000000000", false, true},
        {6, 0, {91, 8, 784, 436}, 91, 8, "  10.000000 ", "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xLines << " x " << c.yLines);
        dc.ops.clear();
        layout.leftMargin = layout.topMargin = 5;
        layout.dateOffsetX = 7;
        state.xGridLines = c.xLines;
        state.yGridLines = c.yLines;

        EXPECT_EQ(draw(), c.plot);
        EXPECT_EQ(layout.leftMargin, c.leftMargin);
        EXPECT_EQ(layout.topMargin, c.topMargin);
        EXPECT_EQ(steps.x, c.xPane);
        EXPECT_EQ(steps.y, c.yPane);
        EXPECT_EQ(layout.dateOffsetX, 0);
        EXPECT_EQ(!gridColumns().empty(), c.xGrid);
        EXPECT_EQ(!gridRows().empty(), c.yGrid);
        EXPECT_EQ(!textsAt(2, true).empty(), c.yGrid);
        EXPECT_EQ(!textsAt(2, false).empty(), c.xGrid);
        if (!c.xGrid && !c.yGrid) {
            EXPECT_TRUE(dc.ops.empty());
        }
    }
}

TEST_F(FrameTest, NoXGridMeansNoDateOffsetEvenOnADateAxis) {
    state.setXStyle(kXDate);
    state.view.xTo = 6 * 86400.0;
    state.xGridLines = 0;
    layout.dateOffsetX = 7;
    draw();
    EXPECT_EQ(layout.dateOffsetX, 0);
    EXPECT_EQ(steps.x, "");
}

TEST_F(FrameTest, StepPaneDetailAndDateOffsetByStyle) {
    const struct {
        std::int32_t style;
        double step;
        double xScale;
        const char* pane;
        TimeDetail detail;
        int dateOffset;
    } cases[] = {
        {kXTime, 500000, 1, "  500.000 msecs ", TimeDetail::Milliseconds, 0},
        {kXTime, 1000000, 1, "  1.000 secs ", TimeDetail::Milliseconds, 0},  // seconds pane
        {kXTime, 2500000, 1, "  2.500 secs ", TimeDetail::Seconds, 0},
        // Below a millisecond: microseconds in the labels, and in the pane with at least
        // three significant digits (the milliseconds pane read "0.012" or "0.000").
        {kXTime, 1000, 1, "  1.000 msecs ", TimeDetail::Milliseconds, 0},
        {kXTime, 999.5, 1, "  999.500 usecs ", TimeDetail::Microseconds, 0},
        {kXTime, 12.345, 1, "  12.345 usecs ", TimeDetail::Microseconds, 0},
        {kXTime, 0.25, 1, "  0.250 usecs ", TimeDetail::Microseconds, 0},
        {kXTime, 0.0004, 1, "  0.000400 usecs ", TimeDetail::Microseconds, 0},
        {kXTime, 1e-30, 1, "  0.000000000000 usecs ", TimeDetail::Microseconds, 0},
        {kXTime, 0, 1, "  0.000 usecs ", TimeDetail::Microseconds, 0},
        {kXInt, 7.9, 1, "  7 ", TimeDetail::Milliseconds, 0},
        {kXInt, 1e12, 1, "  2147483647 ", TimeDetail::Seconds, 0},
        {kXDate, 86400, 0.001, "", TimeDetail::Milliseconds, 43},  // half a day in pixels
        {kXFloat, 2.5, 1, "  2.500000 ", TimeDetail::Milliseconds, 0},
        {99, 2.5, 1, "  2.500000 ", TimeDetail::Milliseconds, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " step " << c.step);
        state.xStyle = c.style;
        layout.dateOffsetX = 7;
        EXPECT_EQ(showXStep(state, layout, c.step, c.xScale), c.pane);
        EXPECT_EQ(layout.timeLabelDetail, c.detail);
        EXPECT_EQ(layout.dateOffsetX, c.dateOffset);
    }
}

TEST_F(FrameTest, DateAxisShiftsByHalfADay) {
    state.setXStyle(kXDate);
    state.view.xTo = 6 * 86400.0;
    draw();
    EXPECT_EQ(layout.dateOffsetX, 57);  // trunc(86400 x 693 / 518400 x 0.5)
    EXPECT_EQ(steps.x, "");
}

TEST_F(FrameTest, TimeLabelsShowMillisecondsOnceTheStepIsASecondOrLess) {
    state.setXStyle(kXTime);
    state.view.xTo = 3000000;  // 3 s: step 0.5 s
    draw();
    std::vector<std::string> labels = textsAt(2, false);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0], "00:00:00.250");
    EXPECT_EQ(steps.x, "  500.000 msecs ");

    dc.ops.clear();
    state.view.xTo = 60000000;  // 60 s: step 10 s
    draw();
    labels = textsAt(2, false);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0], "00:00:05");
    EXPECT_EQ(steps.x, "  10.000 secs ");
}

// Regression: with a grid step below a millisecond every x label read the same
// ("10:46:11.434" six times over data a few microseconds apart).
TEST_F(FrameTest, TimeLabelsShowMicrosecondsOnceTheStepIsBelowAMillisecond) {
    state.setXStyle(kXTime);
    state.xGridLines = 6;
    state.view.xFrom = 38771434000;          // 10:46:11.434
    state.view.xTo = state.view.xFrom + 60;  // step 10 us
    draw();
    const std::vector<std::string> labels = textsAt(2, false);
    ASSERT_GE(labels.size(), 2u);  // wider than the 12-character ones: some are left out
    EXPECT_EQ(labels[0], "10:46:11.434 005");
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size());
    EXPECT_EQ(steps.x, "  10.000 usecs ");
}

// Ten lines 20 pixels apart with labels 30 or 36 pixels wide: the first would start left
// of column 0, and each written label keeps the next ones clear of it by 8 pixels.
TEST_F(FrameTest, CollidingXLabelsAreThinned) {
    state.xGridLines = 10;
    layout.graphFontDesc.height = 10;
    dc.setFont({10, 4, 100, true, "test"});  // 6 pixels a character
    const Pen axis{PenStyle::Solid, 1, 1};
    const Pen grid{PenStyle::Solid, 1, 2};
    drawXGrid(state, layout, dc, {0, 0, 200, 100}, 10, 0, axis, grid, 2, 0);

    EXPECT_EQ(gridColumns(), (std::vector<int>{10, 30, 50, 70, 90, 110, 130, 150, 170, 190}));
    std::vector<std::string> texts;
    std::vector<int> columns;
    for (const Op& op : dc.opsOf(Kind::Text)) {
        texts.push_back(op.text);
        columns.push_back(op.to.x);
        EXPECT_EQ(op.to.y, 100 - 10 - 1);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"15.000", "45.000", "75.000"}));
    EXPECT_EQ(columns, (std::vector<int>{12, 72, 132}));
}

TEST_F(FrameTest, WindowWithoutExtentDrawsNoLinesOnThatAxis) {
    // No width: no x lines or labels, the y axis as usual.
    state.view.xFrom = state.view.xTo = 5;
    EXPECT_EQ(draw(), (Rect{91, 8, 784, 408}));
    EXPECT_TRUE(gridColumns().empty());
    EXPECT_TRUE(textsAt(2, false).empty());
    EXPECT_EQ(steps.x, "  0.000000 ");
    EXPECT_EQ(gridRows().size(), 6u);

    // No height even after widening (0.1 is lost next to 1e20): only the bottom line.
    dc.ops.clear();
    state.view.xTo = 60;
    state.view.yFrom = state.view.yTo = 1e20;
    draw();
    EXPECT_EQ(gridColumns().size(), 6u);
    EXPECT_EQ(gridRows(), (std::vector<int>{408}));
    EXPECT_TRUE(textsAt(2, true).empty());
    EXPECT_EQ(steps.y, "  0.0000000000");
}

TEST(ScreenMapping, MapsAndInverts) {
    const Rect plot{91, 8, 784, 408};
    const ScreenMap m = makeScreenMap(plot, 0, 60, 0, 10, 0);
    EXPECT_DOUBLE_EQ(m.xScale, 693.0 / 60);
    EXPECT_DOUBLE_EQ(m.yScale, 40);

    const struct {
        double x, y;
        int column, row;
    } cases[] = {
        // Regression: the view's lower and right edges fell on row `bottom` and column
        // `right`, just outside the plot, where the clip hid their points. They lie on the
        // last row and column inside; the band of the lowest pixel shares that row.
        {0, 0, 91, 407},
        {60, 10, 783, 8},
        {5, 1, 148, 368},
        {59.99, 0.02, 783, 407},
        // Less than a pixel outside maps onto the edge.
        {-0.05, -0.01, 91, 408},
        {-1, -1, 80, 448},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toScreenX(m, c.x), c.column) << c.x;
        EXPECT_EQ(toScreenY(m, c.y), c.row) << c.y;
    }
    EXPECT_DOUBLE_EQ(toWorldX(m, 91), 0);
    EXPECT_DOUBLE_EQ(toWorldX(m, 784), 60);
    EXPECT_DOUBLE_EQ(toWorldY(m, 408), 0);
    EXPECT_DOUBLE_EQ(toWorldY(m, 8), 10);
    EXPECT_DOUBLE_EQ(toWorldY(m, 368), 1);
    // Inverting a column lands within one pixel's width of the value mapped to it.
    EXPECT_NEAR(toWorldX(m, toScreenX(m, 33.3)), 33.3, 60.0 / 693);

    const ScreenMap dated = makeScreenMap(plot, 0, 60, 0, 10, 57);
    EXPECT_EQ(toScreenX(dated, 5), 148 + 57);
    EXPECT_DOUBLE_EQ(toWorldX(dated, 148), toWorldX(m, 148));
}

TEST(ScreenMapping, WindowWithoutExtentHasNoScale) {
    const Rect plot{10, 10, 110, 110};
    const ScreenMap m = makeScreenMap(plot, 5, 5, 2, 2, 0);
    EXPECT_EQ(m.xScale, 0);
    EXPECT_EQ(m.yScale, 0);
    EXPECT_EQ(toScreenX(m, 1e6), 10);
    EXPECT_EQ(toScreenY(m, -1e6), 109);  // the last row inside
    EXPECT_EQ(toWorldX(m, 50), 5);
    EXPECT_EQ(toWorldY(m, 50), 2);

    const ScreenMap unset = makeScreenMap(plot, DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, 0);
    EXPECT_EQ(unset.xScale, 0);
    EXPECT_EQ(unset.yScale, 0);
}

TEST(ScreenMapping, FarOffPointsStayRepresentable) {
    const ScreenMap m = makeScreenMap({0, 0, 1000, 1000}, 0, 1e-6, 0, 1e-6, 0);
    EXPECT_GT(toScreenX(m, 1e300), 1000);
    EXPECT_LT(toScreenX(m, -1e300), 0);
    EXPECT_LT(toScreenY(m, 1e300), 0);
    EXPECT_GT(toScreenY(m, -1e300), 1000);
}

TEST(ScreenMapping, CurrentMapUsesThePlotRectAndTheDrawWindow) {
    ProcessReset reset;
    FrameLayout layout;
    layout.plotRect = {0, 0, 200, 100};
    layout.dateOffsetX = 3;
    const ScreenMap m = currentScreenMap(layout, ViewWindow{10, 0, 30, 50});  // x 10..30, y 0..50
    EXPECT_EQ(toScreenX(m, 20), 103);
    EXPECT_EQ(toScreenY(m, 25), 50);
}

}  // namespace
