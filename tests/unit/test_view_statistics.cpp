// The statistics of the points in the view, from the block summaries, against the same
// statistics counted point by point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/block_summary.h"
#include "model/plot_object.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "render/view_statistics.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kNoFloor = -1e300;
constexpr double kNoCeiling = 1e300;

void fill(PlotObject& o, const std::vector<double>& xs, const std::vector<double>& ys) {
    ASSERT_TRUE(o.resizePoints(static_cast<std::int32_t>(xs.size())));
    o.pointCount = 0;
    o.unsortedCount = 0;
    o.lastX = -1e308;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        ASSERT_TRUE(o.points.set(o.pointCount++, xs[i], ys[i], 0, 0, false));
        if (xs[i] < o.lastX) ++o.unsortedCount;  // as the reader counts
        o.lastX = xs[i];
    }
}

// The reference: every point looked at.
YStatistics byPoints(const PlotObject& o, double xFrom, double xTo, double floor, double ceiling) {
    YStatistics s;
    for (std::int32_t i = 0; i < o.pointCount; ++i) {
        const double x = o.points.x(i);
        const double y = o.points.y(i);
        if (!(x >= xFrom && x <= xTo && y >= floor && y <= ceiling)) continue;
        s.min = s.count == 0 ? y : std::min(s.min, y);
        s.max = s.count == 0 ? y : std::max(s.max, y);
        s.sum += y;
        ++s.count;
    }
    return s;
}

void expectSame(const YStatistics& got, const YStatistics& want) {
    ASSERT_EQ(got.count, want.count);
    if (want.count == 0) return;
    EXPECT_EQ(got.min, want.min);
    EXPECT_EQ(got.max, want.max);
    // The sums are added in another order: equal to a few units in the last place.
    EXPECT_NEAR(got.sum, want.sum, 1e-9 * (std::fabs(want.sum) + 1));
}

// n points, several to an x and x never decreasing, y a noisy walk with spikes.
void sortedNoisy(std::int32_t n, unsigned seed, std::vector<double>& xs, std::vector<double>& ys) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double x = 0;
    double y = 50;
    for (std::int32_t i = 0; i < n; ++i) {
        if (unit(rng) < 0.7) x += 1;
        y += unit(rng) - 0.5;
        xs.push_back(x);
        ys.push_back(unit(rng) < 0.01 ? y + 40 * (unit(rng) - 0.5) : y);
    }
}

struct Data {
    std::vector<double> xs, ys;
};

Data noisy(std::int32_t n) {
    Data d;
    sortedNoisy(n, 7, d.xs, d.ys);
    return d;
}

Data shuffled(std::int32_t n) {
    Data d = noisy(n);
    std::mt19937 rng(3);
    std::vector<std::size_t> order(d.xs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    Data out;
    for (std::size_t i : order) {
        out.xs.push_back(d.xs[i]);
        out.ys.push_back(d.ys[i]);
    }
    return out;
}

Data withNaNs(std::int32_t n) {
    Data d = noisy(n);
    for (std::size_t i = 5; i < d.ys.size(); i += 97)
        d.ys[i] = kNaN;
    return d;
}

// The reader's line counter as x: 1, 2, 3, ...
Data lineCounter(std::int32_t n) {
    Data d = noisy(n);
    for (std::size_t i = 0; i < d.xs.size(); ++i)
        d.xs[i] = static_cast<double>(i + 1);
    return d;
}

struct Case {
    const char* name;
    std::function<Data()> data;
    double xFrom, xTo;
    double floor = kNoFloor;
    double ceiling = kNoCeiling;
};

class ViewStatisticsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ViewStatisticsTest, EqualsThePointByPointCount) {
    const Case& c = GetParam();
    const Data d = c.data();
    PlotObject o;
    fill(o, d.xs, d.ys);
    const YStatistics want = byPoints(o, c.xFrom, c.xTo, c.floor, c.ceiling);
    expectSame(yStatisticsInRange(o, c.xFrom, c.xTo, c.floor, c.ceiling), want);
    // Again from the kept summary.
    expectSame(yStatisticsInRange(o, c.xFrom, c.xTo, c.floor, c.ceiling), want);
}

// 5000 noisy points reach x of about 3500; 1000 of them about 700.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewStatisticsTest,
    ::testing::Values(Case{"WiderThanTheData", [] { return noisy(5000); }, -1e9, 1e9},
                      Case{"EdgesInsideBlocks", [] { return noisy(5000); }, 100.5, 3000.5},
                      Case{"EdgesOnRepeatedX", [] { return noisy(5000); }, 100, 3000},
                      Case{"InsideOnePair", [] { return noisy(5000); }, 1000, 1030},
                      Case{"OnePoint", [] { return noisy(20); }, 3, 3},
                      Case{"LeftOfTheData", [] { return noisy(5000); }, -100, -1},
                      Case{"RightOfTheData", [] { return noisy(5000); }, 1e6, 2e6},
                      Case{"Reversed", [] { return noisy(5000); }, 3000, 100},
                      Case{"NoPoints", [] { return Data{}; }, -1e9, 1e9},
                      Case{"ShorterThanABlock", [] { return noisy(50); }, 2, 20},
                      Case{"UnsortedFull", [] { return shuffled(3000); }, -1e9, 1e9},
                      Case{"UnsortedZoomed", [] { return shuffled(3000); }, 200.5, 900.5},
                      Case{"NaNYLeftOut", [] { return withNaNs(5000); }, 50.5, 3200.5},
                      Case{"LineCounterAsX", [] { return lineCounter(5000); }, 129, 4000},
                      // The drawing passes over points above the ceiling and below the floor.
                      Case{"CeilingAndFloorCut", [] { return noisy(5000); }, 10.5, 3400.5, 45, 60},
                      Case{"AllAboveTheCeiling", [] { return noisy(5000); }, -1e9, 1e9, -1e9,
                           -1e8}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A NaN x breaks the order as the reader does not see it: the points are then read one by one.
TEST(ViewStatistics, NaNXReadPointByPoint) {
    Data d = noisy(1000);
    d.xs[500] = kNaN;
    PlotObject o;
    fill(o, d.xs, d.ys);
    ASSERT_EQ(o.unsortedCount, 0);
    expectSame(yStatisticsInRange(o, 10, 600, kNoFloor, kNoCeiling),
               byPoints(o, 10, 600, kNoFloor, kNoCeiling));
}

// A series that grew keeps the summary of its unchanged pairs of blocks and sums the rest:
// growth by an odd count of blocks must not leave a half-summed pair behind.
TEST(ViewStatistics, GrownSeriesSumsItsNewPoints) {
    Data d = noisy(5000);
    PlotObject o;
    ASSERT_TRUE(o.resizePoints(5000));
    for (std::int32_t grown : {64 * 3, 64 * 3 + 10, 64 * 8, 64 * 11 + 1, 5000}) {
        while (o.pointCount < grown) {
            const auto i = static_cast<std::size_t>(o.pointCount);
            ASSERT_TRUE(o.points.set(o.pointCount++, d.xs[i], d.ys[i], 0, 0, false));
        }
        SCOPED_TRACE(grown);
        expectSame(yStatisticsInRange(o, -1e9, 1e9, kNoFloor, kNoCeiling),
                   byPoints(o, -1e9, 1e9, kNoFloor, kNoCeiling));
        expectSame(yStatisticsInRange(o, 30.5, 300.5, kNoFloor, kNoCeiling),
                   byPoints(o, 30.5, 300.5, kNoFloor, kNoCeiling));
    }
}

// The rows: shown objects only, in table order, with texts in the y readout's decimals.
TEST(ViewStatistics, RowsOfTheShownObjects) {
    PlotState state;
    state.objectCount = 3;
    fill(state.object(0), {1, 2, 3, 4}, {10, 20, 30, 40});
    state.object(0).title = "first";
    fill(state.object(1), {1, 2}, {5, 6});
    state.object(1).visible = 0;
    fill(state.object(2), {10, 11}, {1.25, 2});
    state.object(2).title = "third";
    state.object(2).color = makeColor(0, 0, 255);
    state.view = ViewWindow{2, 0, 4, 100};
    ProcessValues& pv = processValues();
    const std::int32_t decimals = pv.yLabelDecimals;
    pv.yLabelDecimals = 2;

    const std::vector<StatisticsRow> rows = viewStatistics(state);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].object, 0);
    EXPECT_EQ(rows[0].title, "first");
    EXPECT_EQ(rows[0].count, "3");
    EXPECT_EQ(rows[0].min, "20.00");
    EXPECT_EQ(rows[0].max, "40.00");
    EXPECT_EQ(rows[0].mean, "30.00");
    EXPECT_EQ(rows[1].object, 2);
    EXPECT_EQ(rows[1].color, makeColor(0, 0, 255));
    EXPECT_EQ(rows[1].count, "0");  // nothing in view: the values stay empty
    EXPECT_EQ(rows[1].min, "");
    EXPECT_EQ(rows[1].mean, "");

    pv.yLabelDecimals = decimals;
}

}  // namespace
