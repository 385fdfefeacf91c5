#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/plot_state.h"
#include "model/process_values.h"
#include "render/render_plot.h"
#include "support/capturing_host.h"
#include "support/recording_canvas.h"

namespace {

class ReadableFrameTest : public ::testing::Test {
  protected:
    ReadableFrameTest() {
        processValues() = ProcessValues{};
        state.view = {0, 0, 60, 10};  // xFrom, yFrom, xTo, yTo
        readable.readable = true;
    }

    PlotObject& addLine(const char* title) {
        PlotObject& object = state.object(state.objectCount++);
        EXPECT_TRUE(object.resizePoints(2));
        object.points.set(0, 0, 0, 0, 0, false);
        object.points.set(1, 60, 10, 0, 0, false);
        object.pointCount = 2;
        object.type = kLine;
        object.color = 0x0000FF;
        object.title = title;
        return object;
    }

    std::optional<FrameSteps> draw(const PlotStyle& style) {
        dc = RecordingCanvas{};
        return renderPlot(state, layout, dc, {0, 0, 800, 436}, Surface::Screen, style);
    }

    static std::string joined(const std::vector<AxisLabel>& labels) {
        std::string out;
        for (const AxisLabel& l : labels)
            out += (out.empty() ? "" : " ") + l.text;
        return out;
    }

    bool wrote(const std::string& text) const {
        const std::vector<std::string> all = dc.texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    ScopedCapturingHost host;
    RecordingCanvas dc;
    PlotState state;
    FrameLayout layout;
    PlotStyle readable;
};

// The readable style labels round values, reports its steps to the panes in its own words,
// and keeps the labels it wrote (as the summary reads them) where their ticks are.
TEST_F(ReadableFrameTest, RoundLabelsStepsAndTheirPlaces) {
    addLine("ramp");
    const std::optional<FrameSteps> steps = draw(readable);
    ASSERT_TRUE(steps);
    EXPECT_EQ(joined(layout.xLabels), "0 5 10 15 20 25 30 35 40 45 50 55 60");
    EXPECT_EQ(joined(layout.yLabels), "0 1 2 3 4 5 6 7 8 9 10");
    EXPECT_EQ(steps->x, "  5 ");
    EXPECT_EQ(steps->y, "  1 ");
    const Rect& plot = layout.plotRect;
    EXPECT_EQ(layout.xLabels.front().at, plot.left);
    EXPECT_EQ(layout.yLabels.front().at, plot.bottom - 1);  // the lowest row inside
    for (const AxisLabel& l : layout.xLabels) {
        EXPECT_TRUE(wrote(l.text)) << l.text;
        EXPECT_GT(l.top, plot.bottom);  // under the plot
    }
    for (const AxisLabel& l : layout.yLabels)
        EXPECT_LT(l.left, plot.left);  // left of it
    EXPECT_EQ(layout.dateOffsetX, 0);
}

// Axis titles come from the first shown object with column names; the legend lists the
// shown objects with titles and goes with View > Legend off; the default style draws none of
// it, whatever the names.
TEST_F(ReadableFrameTest, TitlesAndLegendOfTheShownObjects) {
    PlotObject& hidden = addLine("hidden one");
    hidden.visible = 0;
    hidden.xColumnName = "clock";
    hidden.yColumnName = "volts";
    PlotObject& shown = addLine("temperature");
    shown.xColumnName = "time";
    shown.yColumnName = "temp";
    addLine("");  // untitled: no row

    draw(readable);
    EXPECT_EQ(layout.xTitle, "time");
    EXPECT_EQ(layout.yTitle, "temp");
    EXPECT_TRUE(wrote("time"));
    EXPECT_TRUE(wrote("temp"));
    EXPECT_TRUE(wrote("temperature"));
    EXPECT_FALSE(wrote("hidden one"));

    PlotStyle noLegend = readable;
    noLegend.legend = false;
    draw(noLegend);
    EXPECT_FALSE(wrote("temperature"));
    EXPECT_TRUE(wrote("time"));

    draw(PlotStyle{});
    EXPECT_TRUE(layout.xTitle.empty());
    EXPECT_FALSE(wrote("time"));
    EXPECT_FALSE(wrote("temperature"));
    EXPECT_EQ(layout.xLabels.size(), 6u);  // the default style's six grid lines
}

// A grid count of 0 leaves that axis without ticks, as in the default style; the objects
// are still drawn inside the plot rectangle.
TEST_F(ReadableFrameTest, NoGridLinesNoLabels) {
    addLine("ramp");
    state.xGridLines = 0;
    draw(readable);
    EXPECT_TRUE(layout.xLabels.empty());
    EXPECT_FALSE(layout.yLabels.empty());
    state.yGridLines = 0;
    draw(readable);
    EXPECT_TRUE(layout.yLabels.empty());
    bool objectDrawn = false;
    for (const RecordingCanvas::Op& op : dc.ops)
        objectDrawn |= op.kind == RecordingCanvas::Kind::LineTo && op.pen.color == 0x0000FF;
    EXPECT_TRUE(objectDrawn);
}

}  // namespace
