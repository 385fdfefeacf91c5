// The drawing of long sorted series by pixel columns: where it applies, where it must not,
// the kept block summaries, and its pixels against the walk's under a reference rasteriser
// of the canvas rules (the Qt test compares real images; this one also runs under the
// sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "model/plot_object.h"
#include "model/process_values.h"
#include "render/line_reduction.h"
#include "render/object_draw.h"
#include "support/recording_canvas.h"

namespace {

// What the drawings below are given besides canvas and plot rectangle: the window, the date
// offset and the pen scale, as renderPlot hands them over.
PaintInputs inputs;

using Kind = RecordingCanvas::Kind;
using Pixels = std::set<std::pair<int, int>>;

// The pixels of the recorded lines by the canvas rules for a one-pixel pen: a lineTo paints
// from its start up to the pixel before its end, one pixel per step of the longer axis;
// whatever a clip in force leaves out is not painted.
Pixels rasterise(const RecordingCanvas& dc) {
    Pixels out;
    for (const auto& op : dc.ops) {
        if (op.kind != Kind::LineTo) continue;
        const long dx = static_cast<long>(op.to.x) - op.from.x;
        const long dy = static_cast<long>(op.to.y) - op.from.y;
        const long steps = std::max(std::labs(dx), std::labs(dy));
        for (long k = 0; k < steps; ++k) {
            const int x = op.from.x + static_cast<int>(std::lround(double(k) * dx / steps));
            const int y = op.from.y + static_cast<int>(std::lround(double(k) * dy / steps));
            if (op.clipped &&
                (x < op.clip.left || x >= op.clip.right || y < op.clip.top || y >= op.clip.bottom))
                continue;
            out.emplace(x, y);
        }
    }
    return out;
}

struct Drawing {
    RecordingCanvas dc;
    std::int32_t firstDrawn = -1;
    std::int32_t lastDrawn = -1;
};

Drawing draw(PlotObject& o, ReductionMode mode, const Rect& plot, bool clip) {
    setReductionMode(mode);
    Drawing d;
    if (clip) d.dc.setClipRect(plot);
    drawObject(o, d.dc, plot, inputs);
    setReductionMode(ReductionMode::Automatic);
    d.firstDrawn = o.firstDrawn;
    d.lastDrawn = o.lastDrawn;
    return d;
}

// n sorted points, several to a pixel column of the plot below: a noisy walk with spikes.
void fillNoisy(PlotObject& o, std::int32_t n, unsigned seed, double size = 0) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    ASSERT_TRUE(o.resizePoints(n));
    double x = 0;
    double y = 50;
    for (std::int32_t i = 0; i < n; ++i) {
        if (unit(rng) < 0.7) x += 200.0 / n;
        y = std::clamp(y + 6 * (unit(rng) - 0.5), 5.0, 95.0);
        const double spike = unit(rng) < 0.03 ? 40 * (unit(rng) - 0.5) : 0.0;
        ASSERT_TRUE(o.points.set(i, x, y + spike, size, 0, false));
    }
    o.pointCount = n;
    processValues().lastLoadExtents.xMin = 0;
}

// n sorted points with x and y from the functions given.
void fillSeries(PlotObject& o, std::int32_t n, const std::function<double(std::int32_t)>& xOf,
                const std::function<double(std::int32_t)>& yOf) {
    ASSERT_TRUE(o.resizePoints(n));
    for (std::int32_t i = 0; i < n; ++i)
        ASSERT_TRUE(o.points.set(i, xOf(i), yOf(i), 0, 0, false));
    o.pointCount = n;
    processValues().lastLoadExtents.xMin = xOf(0);
}

class LineReductionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        inputs = PaintInputs{};
        inputs.window = DrawWindow{0, 100, 0, 100};
    }
    void TearDown() override { setReductionMode(ReductionMode::Automatic); }

    // With the window 0..100 on both axes: column = 10 + x / 5, row = 70 - y / 2.
    Rect plot{10, 20, 30, 70};
};

TEST_F(LineReductionTest, SamePixelsAndDrawnRangeAsTheWalk) {
    struct View {
        const char* name;
        DrawWindow window;
    };
    const View views[] = {
        {"whole data", {0, 200, 0, 100}},        {"zoomed", {70, 80, 20, 80}},
        {"data entering", {-30, 50, 0, 100}},    {"data leaving", {150, 260, 0, 100}},
        {"beside the data", {300, 400, 0, 100}},
    };
    for (unsigned seed = 1; seed <= 4; ++seed) {
        for (const View& v : views) {
            for (std::int32_t type : {kLine, kDots}) {
                for (bool clip : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << v.name
                                                    << ", type " << type << ", clip " << clip);
                    inputs.window = v.window;
                    PlotObject o;
                    o.type = type;
                    fillNoisy(o, 3000 + 500 * static_cast<std::int32_t>(seed), seed);
                    const Drawing walk = draw(o, ReductionMode::Never, plot, clip);
                    const Drawing columns = draw(o, ReductionMode::Always, plot, clip);
                    EXPECT_EQ(rasterise(columns.dc), rasterise(walk.dc));
                    EXPECT_EQ(columns.firstDrawn, walk.firstDrawn);
                    EXPECT_EQ(columns.lastDrawn, walk.lastDrawn);
                }
            }
        }
    }
}

// Regression: a point on the view's lower edge mapped to the rectangle's bottom row, which the
// clip leaves out, so the lowest points of count-like data (a fit from 0) vanished; a point on
// the right edge likewise. Both ways of drawing put them on the last row and column inside.
TEST_F(LineReductionTest, PointsOnTheLowerAndRightEdgesAreDrawn) {
    for (std::int32_t type : {kLine, kDots}) {
        SCOPED_TRACE(type);
        PlotObject o;
        o.type = type;
        const std::int32_t n = 3001;
        fillSeries(
            o, n, [n](std::int32_t i) { return 100.0 * i / (n - 1); },
            [](std::int32_t i) { return i % 3 == 0 ? 0.0 : 50.0; });
        const Drawing walk = draw(o, ReductionMode::Never, plot, true);
        const Drawing columns = draw(o, ReductionMode::Always, plot, true);
        const Pixels pixels = rasterise(walk.dc);
        EXPECT_EQ(rasterise(columns.dc), pixels);
        EXPECT_EQ(pixels.count({10, 69}), 1u);  // (0, 0): the lower-left corner
        EXPECT_EQ(pixels.count({29, 69}), 1u);  // (100, 0): the lower-right corner
        EXPECT_EQ(pixels.count({20, 69}), 1u);  // (50, 0)
    }
}

TEST_F(LineReductionTest, WalksWhereTheColumnsCannotBeExact) {
    // Each case spoils an object that is otherwise reduced; its drawing must then be the
    // walk's, operation for operation.
    struct Case {
        const char* name;
        std::int32_t type;
        bool clip;
        std::function<void(PlotObject&)> spoil;
    };
    const auto setPoint = [](PlotObject& o, std::int32_t i, double x, double y) {
        ASSERT_TRUE(o.points.set(i, x, y, 0, 0, false));
    };
    const Case cases[] = {
        {"dashed, one pixel wide", kLine, true, [](PlotObject& o) { o.lineStyle = kStyleDash; }},
        {"square", kLine, true, [](PlotObject& o) { o.square = 1; }},
        {"linedot", kLine, true, [](PlotObject& o) { o.lineDot = 1; }},
        {"a point colour", kLine, true,
         [](PlotObject& o) { ASSERT_TRUE(o.points.set(7, o.points.x(7), 5, 0, 0xFF, false)); }},
        {"a segment start", kLine, true,
         [](PlotObject& o) { ASSERT_TRUE(o.points.set(7, o.points.x(7), 5, 0, 0, true)); }},
        {"sizes", kLine, true,
         [](PlotObject& o) { ASSERT_TRUE(o.points.set(7, o.points.x(7), 5, 2.0, 0, false)); }},
        {"counted unsorted", kLine, true, [](PlotObject& o) { o.unsortedCount = 1; }},
        {"unsorted, not counted", kLine, true,
         [&](PlotObject& o) { setPoint(o, 900, o.points.x(899) - 1, 50); }},
        {"NaN x", kLine, true,
         [&](PlotObject& o) { setPoint(o, 900, std::numeric_limits<double>::quiet_NaN(), 50); }},
        {"NaN y", kLine, true,
         [&](PlotObject& o) { setPoint(o, 900, o.points.x(900), std::nan("")); }},
        {"ceiling cuts a walked point", kLine, true,
         [&](PlotObject& o) {
             processValues().yCeiling = 500;
             setPoint(o, 900, o.points.x(900), 600);
         }},
        {"floor cuts a walked point", kLine, true,
         [&](PlotObject& o) {
             processValues().yFloor = -500;
             setPoint(o, 900, o.points.x(900), -600);
         }},
        {"x window reversed", kLine, true,
         [](PlotObject&) {
             inputs.window = DrawWindow{200, 0, 0, 100};
         }},
        {"polygon under 20000 points", kPolygon, true, [](PlotObject&) {}},
        {"dots without a clip", kDots, false, [](PlotObject&) {}},
        {"dots with a colour", kDots, true,
         [](PlotObject& o) { ASSERT_TRUE(o.points.set(7, o.points.x(7), 5, 0, 0xFF, false)); }},
    };
    inputs.window = DrawWindow{0, 200, 0, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inputs.penScale = 1;
        processValues().yCeiling = 999999999;
        processValues().yFloor = -999999999;
        inputs.window = DrawWindow{0, 200, 0, 100};
        PlotObject o;
        o.type = c.type == kPolygon ? kLine : c.type;
        fillNoisy(o, 2000, 9);
        // Unspoilt, the columns draw far fewer lines than the walk.
        const auto baseline = draw(o, ReductionMode::Always, plot, true);
        ASSERT_LT(baseline.dc.ops.size(), 400u);

        o.type = c.type;
        c.spoil(o);
        const Drawing walk = draw(o, ReductionMode::Never, plot, c.clip);
        const Drawing columns = draw(o, ReductionMode::Always, plot, c.clip);
        ASSERT_EQ(columns.dc.ops.size(), walk.dc.ops.size());
        for (std::size_t i = 0; i < walk.dc.ops.size(); ++i) {
            EXPECT_EQ(columns.dc.ops[i].kind, walk.dc.ops[i].kind) << "op " << i;
            EXPECT_EQ(columns.dc.ops[i].to.x, walk.dc.ops[i].to.x) << "op " << i;
            EXPECT_EQ(columns.dc.ops[i].to.y, walk.dc.ops[i].to.y) << "op " << i;
        }
    }
}

TEST_F(LineReductionTest, LimitsOnlyMatterInsideTheWalkedRange) {
    // A point far right of the view is over the ceiling: the walk never reaches it.
    inputs.window = DrawWindow{0, 100, 0, 100};
    processValues().yCeiling = 500;
    PlotObject o;
    o.type = kLine;
    fillNoisy(o, 2000, 3);
    ASSERT_TRUE(o.points.set(1990, o.points.x(1990), 900, 0, 0, false));
    const Drawing walk = draw(o, ReductionMode::Never, plot, true);
    const Drawing columns = draw(o, ReductionMode::Always, plot, true);
    EXPECT_LT(columns.dc.ops.size(), walk.dc.ops.size() / 4);
    EXPECT_EQ(rasterise(columns.dc), rasterise(walk.dc));
}

TEST_F(LineReductionTest, AutomaticReducesOnlyWhenManyMorePointsThanColumns) {
    struct Case {
        std::int32_t count;
        bool reduced;
    };
    // All points in the view (x below 150 in a window to 200): the walk handles them all.
    const Case cases[] = {{100, false}, {255, false}, {300, true}, {5000, true}};
    inputs.window = DrawWindow{0, 200, 0, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        PlotObject o;
        o.type = kLine;
        fillNoisy(o, c.count, 5);
        const Drawing walk = draw(o, ReductionMode::Never, plot, true);
        const Drawing automatic = draw(o, ReductionMode::Automatic, plot, true);
        EXPECT_EQ(automatic.dc.ops.size() < walk.dc.ops.size(), c.reduced);
        EXPECT_EQ(rasterise(automatic.dc), rasterise(walk.dc));
    }
}

TEST_F(LineReductionTest, SummariesFollowPointsRewrittenInPlace) {
    // A reload writes new values into the same arrays with the same count: what was kept of
    // the old values must not be used.
    inputs.window = DrawWindow{0, 200, 0, 100};
    PlotObject o;
    o.type = kLine;
    fillNoisy(o, 4000, 11);
    draw(o, ReductionMode::Always, plot, false);
    const double* xs = o.points.xData();

    // Window 0..200 on 20 columns: column 10 + x / 10. Point 2100 jumps to y = 140, above
    // every other point: row 70 - 140 / 2 = 0.
    const double x = o.points.x(2100);
    ASSERT_TRUE(o.points.set(2100, x, 140, 0, 0, false));
    ASSERT_EQ(o.points.xData(), xs);
    const Drawing columns = draw(o, ReductionMode::Always, plot, false);
    const Drawing walk = draw(o, ReductionMode::Never, plot, false);
    EXPECT_EQ(rasterise(columns.dc), rasterise(walk.dc));
    EXPECT_TRUE(rasterise(columns.dc).count({10 + static_cast<int>(x / 10), 0}));
}

struct GrowthStep {
    const char* name;
    std::int32_t rewriteFrom;  // points from here on get new values (a finished last line)
    std::int32_t newCount;
    bool descending;  // the new points go back in x (the series is no longer ordered)
};

TEST_F(LineReductionTest, SummariesOfASeriesThatGrowsFollowItsNewPoints) {
    // A followed log: the summary made before the points grew keeps its whole blocks below the
    // first point changed and summarises the rest; the pixels must stay the walk's.
    const GrowthStep steps[] = {
        {"appended, a spike in the new points", 4000, 4100, false},
        {"the last point rewritten, more appended", 4099, 4200, false},
        {"within the last block only", 4200, 4210, false},
        {"a rewrite far back", 100, 4300, false},
        {"appended going back in x", 4300, 4400, true},
        {"appended after the disorder", 4400, 4500, false},
    };
    inputs.window = DrawWindow{0, 400, 0, 100};
    PlotObject o;
    o.type = kLine;
    fillNoisy(o, 4000, 5);
    draw(o, ReductionMode::Always, plot, false);
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const GrowthStep& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(o.resizePoints(step.newCount));
        double x = o.points.x(step.rewriteFrom - 1);
        for (std::int32_t i = step.rewriteFrom; i < step.newCount; ++i) {
            x += step.descending ? -0.01 : 0.05;
            const double y = i == step.newCount - 7 ? 99 : 20 + 60 * unit(rng);
            ASSERT_TRUE(o.points.set(i, x, y, 0, 0, false));
        }
        o.pointCount = step.newCount;
        const Drawing columns = draw(o, ReductionMode::Always, plot, false);
        const Drawing walk = draw(o, ReductionMode::Never, plot, false);
        EXPECT_EQ(rasterise(columns.dc), rasterise(walk.dc));
        EXPECT_EQ(columns.firstDrawn, walk.firstDrawn);
        EXPECT_EQ(columns.lastDrawn, walk.lastDrawn);
    }
}

TEST(PointStoreWatch, CountsTheSlotsUnchangedSinceTheMark) {
    PointStore a;
    ASSERT_TRUE(a.resize(100));
    for (std::int32_t i = 0; i < 100; ++i)
        ASSERT_TRUE(a.set(i, i, i, 0, 0, false));
    const std::uint64_t watch = a.mark();
    EXPECT_EQ(a.unchangedBelow(watch), std::numeric_limits<std::int32_t>::max());
    ASSERT_TRUE(a.resize(200));  // grown: nothing changed
    ASSERT_TRUE(a.set(150, 1, 1, 0, 0, false));
    ASSERT_TRUE(a.set(120, 1, 1, 0, 0, false));
    EXPECT_EQ(a.unchangedBelow(watch), 120);  // the lowest slot set
    ASSERT_TRUE(a.resize(90));
    EXPECT_EQ(a.unchangedBelow(watch), 90);  // cut off
    EXPECT_EQ(a.unchangedBelow(0), 0);
    const std::uint64_t next = a.mark();
    EXPECT_EQ(a.unchangedBelow(watch), 0);  // one watch at a time
    PointStore b = std::move(a);
    EXPECT_EQ(b.unchangedBelow(next), 0);  // moved: watched no more
    EXPECT_EQ(a.unchangedBelow(next), 0);
}

TEST_F(LineReductionTest, SummariesCostLessThanHalfAByteAPoint) {
    inputs.window = DrawWindow{0, 200, 0, 100};
    PlotObject o;
    o.type = kLine;
    fillNoisy(o, 64 * 1000 + 5, 2);
    EXPECT_EQ(summaryBytes(o), 0);
    draw(o, ReductionMode::Always, plot, true);
    EXPECT_GT(summaryBytes(o), 0);
    EXPECT_LE(summaryBytes(o), (64 * 1000 + 5) / 2);
    o.points.dropSummary();
    EXPECT_EQ(summaryBytes(o), 0);
}

}  // namespace
