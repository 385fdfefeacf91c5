#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/plot_state.h"
#include "model/process_values.h"
#include "render/render_plot.h"
#include "support/capturing_host.h"
#include "support/recording_canvas.h"

namespace {

using Kind = RecordingCanvas::Kind;
using Op = RecordingCanvas::Op;

struct ProcessReset {
    ProcessReset() { processValues() = ProcessValues{}; }
};

class RenderPlotTest : public ::testing::Test {
  protected:
    RenderPlotTest() {
        state.backgroundColor = 0x00C000;
        state.view = {0, 0, 60, 10};  // xFrom, yFrom, xTo, yTo
    }

    // One line object from (0, 0) to (60, 10) across the whole window.
    PlotObject& addLine() {
        PlotObject& object = state.object(state.objectCount++);
        EXPECT_TRUE(object.resizePoints(2));
        object.points.set(0, 0, 0, 0, 0, false);
        object.points.set(1, 60, 10, 0, 0, false);
        object.pointCount = 2;
        object.type = kLine;
        object.color = 0x0000FF;
        return object;
    }

    // Operations drawn with the object's colour: the object itself, not the frame.
    std::vector<Op> objectOps() const {
        std::vector<Op> out;
        for (const Op& op : dc.ops)
            if (op.kind == Kind::LineTo && op.pen.color == 0x0000FF) out.push_back(op);
        return out;
    }

    // The object's pen width on the screen drawn now, in a layout of its own: 1 unless an
    // earlier drawing (a page) left its wide pens behind. -1: the object was not drawn.
    int screenPenWidth() {
        RecordingCanvas screen;
        FrameLayout own;
        renderPlot(state, own, screen, {0, 0, 800, 436}, Surface::Screen);
        for (const Op& op : screen.ops)
            if (op.kind == Kind::LineTo && op.pen.color == 0x0000FF) return op.pen.width;
        return -1;
    }

    ProcessReset reset;
    ScopedCapturingHost host;
    RecordingCanvas dc;
    PlotState state;
    FrameLayout layout;
};

TEST_F(RenderPlotTest, WithoutObjectsOnlyTheOutlinedBackground) {
    const Rect area{0, 0, 640, 480};
    const Pen pen = dc.pen();
    const Brush brush = dc.brush();
    EXPECT_FALSE(renderPlot(state, layout, dc, area, Surface::Screen));  // no frame, no steps

    ASSERT_EQ(dc.ops.size(), 1u);
    const Op& background = dc.ops[0];
    EXPECT_EQ(background.kind, Kind::Rectangle);
    EXPECT_EQ(background.rect, area);
    EXPECT_EQ(background.brush, (Brush{false, 0x00C000}));
    EXPECT_EQ(background.pen, (Pen{PenStyle::Solid, 1, 0}));  // the canvas's own pen
    EXPECT_FALSE(background.clipped);
    EXPECT_EQ(layout.textBackColor, 0x00C000u);
    EXPECT_EQ(layout.plotRect, area);
    EXPECT_TRUE(host.panes.empty());

    EXPECT_EQ(dc.pen(), pen);
    EXPECT_EQ(dc.brush(), brush);
    EXPECT_FALSE(dc.hasClip());
}

TEST_F(RenderPlotTest, PagePaintsWhiteWhateverTheBackground) {
    renderPlot(state, layout, dc, {0, 0, 100, 100}, Surface::Page);
    ASSERT_FALSE(dc.ops.empty());
    EXPECT_EQ(dc.ops[0].brush, (Brush{false, 0xFFFFFF}));
    EXPECT_EQ(layout.textBackColor, 0xFFFFFFu);
    EXPECT_EQ(layout.maxFontHeight, 70);
}

// The surface alone decides the label bound and the pen scale: a page drawn in a layout does
// not leave its bound or its wide pens behind for the screen drawn next.
TEST_F(RenderPlotTest, SurfaceDecidesTheLabelBound) {
    addLine();
    const struct {
        Surface surface;
        int fontHeight;
        int penScale;  // a page 2000 high draws pens twice as wide
    } cases[] = {{Surface::Page, 70, 2}, {Surface::Screen, 19, 1}, {Surface::Page, 70, 2}};
    for (const auto& c : cases) {
        dc.ops.clear();
        renderPlot(state, layout, dc, {0, 0, 2000, 2000}, c.surface);
        ASSERT_FALSE(dc.opsOf(Kind::Text).empty());
        for (const Op& op : dc.opsOf(Kind::Text))
            EXPECT_EQ(op.fontHeight, c.fontHeight);
        ASSERT_FALSE(objectOps().empty());
        EXPECT_EQ(objectOps().front().pen.width, c.penScale);
    }
}

// The steps are returned, for the view to show: no drawing writes the status bar itself.
TEST_F(RenderPlotTest, GridStepsGoToTheirPanes) {
    addLine();
    const struct {
        int xLines, yLines;
        const char* xPane;
        const char* yPane;
    } cases[] = {
        {6, 5, "  10.000000 ", "  2.0000000000"},
        {0, 5, "", "  2.0000000000"},
        {6, 0, "  10.000000 ", ""},
        {0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xLines << " x " << c.yLines);
        host.panes[kPaneXStep] = "old";
        host.panes[kPaneYStep] = "old";
        state.xGridLines = c.xLines;
        state.yGridLines = c.yLines;
        const std::optional<FrameSteps> steps =
            renderPlot(state, layout, dc, {0, 0, 800, 436}, Surface::Screen);
        ASSERT_TRUE(steps);
        EXPECT_EQ(steps->x, c.xPane);
        EXPECT_EQ(steps->y, c.yPane);
        EXPECT_EQ(host.panes[kPaneXStep], "old");
        EXPECT_EQ(host.panes[kPaneYStep], "old");
    }
}

TEST_F(RenderPlotTest, FrameUnclippedThenObjectsClippedToThePlotRectangle) {
    addLine();
    dc.setClipRect({0, 0, 5000, 5000});
    EXPECT_TRUE(renderPlot(state, layout, dc, {0, 0, 800, 436}, Surface::Screen));

    const Rect plot{91, 8, 784, 408};  // the frame's layout of this area
    EXPECT_EQ(layout.plotRect, plot);
    EXPECT_EQ(layout.textBackColor, 0x00C000u);
    ASSERT_FALSE(dc.opsOf(Kind::Text).empty());

    const std::vector<Op> lines = objectOps();
    ASSERT_FALSE(lines.empty());
    // Background and frame keep the clip the canvas had; from the first object operation
    // on, everything is clipped to the plot rectangle.
    std::size_t firstClipped = 0;
    while (firstClipped < dc.ops.size() && dc.ops[firstClipped].clip != plot)
        ++firstClipped;
    ASSERT_LT(firstClipped, dc.ops.size());
    for (std::size_t i = 0; i < dc.ops.size(); ++i) {
        const Op& op = dc.ops[i];
        EXPECT_TRUE(op.clipped);
        if (i < firstClipped) {
            EXPECT_EQ(op.clip, (Rect{0, 0, 5000, 5000})) << i;
            EXPECT_NE(op.pen.color, 0x0000FFu) << i;
        } else {
            EXPECT_EQ(op.clip, plot) << i;
            EXPECT_NE(op.kind, Kind::Text) << i;
        }
    }
    EXPECT_EQ(lines.back().to.x, 783);  // the view's right edge: the last column inside
    EXPECT_EQ(lines.back().to.y, 8);

    EXPECT_TRUE(dc.hasClip());
    EXPECT_EQ(dc.clipRect(), (Rect{0, 0, 5000, 5000}));
    EXPECT_EQ(dc.brush(), (Brush{false, 0xFFFFFF}));
}

TEST_F(RenderPlotTest, DrawWindowWithoutWidthOrHeightDrawsNoObjects) {
    const ViewWindow windows[] = {{5, 0, 5, 10}, {0, 3, 60, 3}};  // xFrom, yFrom, xTo, yTo
    PlotObject& object = addLine();
    for (const ViewWindow& w : windows) {
        dc.ops.clear();
        state.view = w;
        object.firstDrawn = 77;
        EXPECT_TRUE(renderPlot(state, layout, dc, {0, 0, 800, 436}, Surface::Screen));
        EXPECT_TRUE(objectOps().empty());
        EXPECT_EQ(object.firstDrawn, 77);
        EXPECT_FALSE(dc.opsOf(Kind::Text).empty());  // the frame is still drawn
    }
}

TEST_F(RenderPlotTest, ObjectCountBeyondTheTableDrawsOnlyTheTable) {
    state.objectCount = kMaxObjects + 100;
    EXPECT_TRUE(renderPlot(state, layout, dc, {0, 0, 800, 436}, Surface::Screen));
    EXPECT_EQ(layout.plotRect, (Rect{91, 8, 784, 408}));
}

TEST_F(RenderPlotTest, PrintWithoutObjectsSaysSo) {
    printPlot(state, false, "caption");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_FALSE(host.boxes[0].warning);
    EXPECT_EQ(host.boxes[0].text, "Nothing to print.");
    EXPECT_TRUE(host.prints.empty());
}

TEST_F(RenderPlotTest, PrintedPageHasMarginsScaledPensAndLargerLabels) {
    addLine();
    host.printCanvas = &dc;  // a page of 10000 x 6600 device pixels
    const std::string caption = "0123456789012345678901234567890123456789";
    printPlot(state, true, caption);

    ASSERT_EQ(host.prints.size(), 1u);
    EXPECT_TRUE(host.prints[0].direct);
    EXPECT_EQ(host.prints[0].docName, caption.substr(0, 31));
    EXPECT_TRUE(host.boxes.empty());

    // 3 % of the width left and right, 3 % of the height top and bottom.
    ASSERT_FALSE(dc.ops.empty());
    EXPECT_EQ(dc.ops[0].kind, Kind::Rectangle);
    EXPECT_EQ(dc.ops[0].rect, (Rect{300, 198, 9700, 6402}));
    EXPECT_EQ(dc.ops[0].brush, (Brush{false, 0xFFFFFF}));

    // penScale 6 during the page: a thin line is 6 device pixels wide.
    const std::vector<Op> lines = objectOps();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].pen.width, 6);
    // The frame's pens stay one pixel wide.
    for (const Op& op : dc.opsOf(Kind::LineTo))
        if (op.pen.color != 0x0000FF) {
            EXPECT_EQ(op.pen.width, 1);
        }

    // trunc(6204 x 0.05) = 310, bounded by 70.
    for (const Op& op : dc.opsOf(Kind::Text))
        EXPECT_EQ(op.fontHeight, 70);
    EXPECT_EQ(screenPenWidth(), 1);
    EXPECT_EQ(lines[0].clip.top, 198 + 124);  // top margin 2 % of the 6204-pixel area
}

TEST_F(RenderPlotTest, PenScaleOfSmallPagesIsOne) {
    const struct {
        int pageHeight;
        int penWidth;
    } cases[] = {{800, 1}, {999, 1}, {1000, 1}, {2999, 2}, {6600, 6}};
    addLine();
    host.printCanvas = &dc;
    for (const auto& c : cases) {
        dc.ops.clear();
        host.pageHeight = c.pageHeight;
        printPlot(state, true, "page");
        const std::vector<Op> lines = objectOps();
        ASSERT_FALSE(lines.empty()) << c.pageHeight;
        EXPECT_EQ(lines[0].pen.width, c.penWidth) << c.pageHeight;
        EXPECT_EQ(screenPenWidth(), 1);
    }
}

TEST_F(RenderPlotTest, PrintJobThatCannotStartOrIsCancelled) {
    addLine();
    host.printCanvas = &dc;
    const struct {
        PrintStatus status;
        const char* box;
    } cases[] = {{PrintStatus::CouldNotStart, "Could not start print job.\n"},
                 {PrintStatus::Cancelled, ""}};
    for (const auto& c : cases) {
        host.boxes.clear();
        host.printResult = c.status;
        printPlot(state, false, "caption");
        EXPECT_EQ(host.boxTexts(), c.box);
        if (!host.boxes.empty()) {
            EXPECT_TRUE(host.boxes[0].warning);
        }
        EXPECT_EQ(screenPenWidth(), 1);
        EXPECT_TRUE(dc.ops.empty());
        EXPECT_FALSE(host.prints.back().direct);
    }
}

// Regression: a page drawn for a print wrote its grid steps into the screen's step panes,
// which show what the view shows.
TEST_F(RenderPlotTest, PrintLeavesTheScreensStepPanesAlone) {
    addLine();
    host.printCanvas = &dc;
    host.panes[kPaneXStep] = "screen x";
    host.panes[kPaneYStep] = "screen y";
    printPlot(state, true, "page");
    ASSERT_FALSE(objectOps().empty());  // the page was drawn, frame and all
    EXPECT_EQ(host.panes[kPaneXStep], "screen x");
    EXPECT_EQ(host.panes[kPaneYStep], "screen y");
}

TEST(PrintDocumentName, CutToThirtyOneBytesOnACharacterBoundary) {
    const std::string thirty(30, 'a');
    const struct {
        std::string caption;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"short", "short"},
        {std::string(31, 'b'), std::string(31, 'b')},
        {std::string(40, 'c'), std::string(31, 'c')},
        {thirty + "\xC3\xA9" + "tail", thirty},  // no half of the two-byte letter
        {"\xC3\xA9" + thirty + "x", "\xC3\xA9" + std::string(29, 'a')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printDocumentName(c.caption), c.expected);
}

}  // namespace
