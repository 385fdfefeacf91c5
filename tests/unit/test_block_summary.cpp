#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/block_summary.h"
#include "model/plot_object.h"
#include "model/point_store.h"

// A long series is summarised by several threads, each a run of whole pairs of blocks: what
// they make together must be what one pass block by block makes, wherever a decrease or a NaN
// falls, also when the summary of a series that grew keeps its first blocks.

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The summary made the plain way, block by block, to compare with.
struct Expected {
    std::vector<double> low, high, firstX, sum;
    std::size_t firstBad = 0, firstBadX = 0;
};

Expected expectedOf(const PointStore& points, std::int32_t n) {
    Expected e;
    const std::size_t blocks = static_cast<std::size_t>((n + kSummaryBlock - 1) / kSummaryBlock);
    e.firstBad = e.firstBadX = blocks;
    e.sum.assign((blocks + 1) / 2, 0.0);
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::int32_t first = static_cast<std::int32_t>(b) * kSummaryBlock;
        const std::int32_t last = std::min(n, first + kSummaryBlock);
        double lo = points.y(first), hi = lo, sum = 0;
        for (std::int32_t i = first; i < last; ++i) {
            const double y = points.y(i);
            lo = y < lo ? y : lo;
            hi = y > hi ? y : hi;
            sum += y;
            const bool xBad =
                (i > 0 && !(points.x(i) >= points.x(i - 1))) || (i == 0 && std::isnan(points.x(0)));
            if (xBad) e.firstBadX = std::min(e.firstBadX, b);
            if (xBad || std::isnan(y)) e.firstBad = std::min(e.firstBad, b);
        }
        e.low.push_back(lo);
        e.high.push_back(hi);
        e.firstX.push_back(points.x(first));
        e.sum[b / 2] += sum;
    }
    return e;
}

// Doubles compared bit for bit, NaN equal to NaN.
bool same(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

void expectSummaryOf(const PlotObject& o, const std::string& what) {
    SCOPED_TRACE(what);
    const BlockSummary& s = blockSummaryOf(o);
    const Expected e = expectedOf(o.points, o.pointCount);
    EXPECT_TRUE(same(s.low, e.low));
    EXPECT_TRUE(same(s.high, e.high));
    EXPECT_TRUE(same(s.firstX, e.firstX));
    EXPECT_TRUE(same(s.sum, e.sum));
    EXPECT_EQ(s.firstBadBlock, e.firstBad);
    EXPECT_EQ(s.firstUnorderedXBlock, e.firstBadX);
    EXPECT_EQ(s.ordered, e.firstBad == e.low.size());
    EXPECT_EQ(s.xOrdered, e.firstBadX == e.low.size());
}

// More points than one thread summarises (4 Mi), and not a whole number of blocks.
constexpr std::int32_t kLong = (std::int32_t{10} << 19) + 37;

// A rising x and a wavy y, made once and copied into each object as a read fills its slots.
void fill(PlotObject& o, std::int32_t n) {
    static std::vector<double> xs, ys;
    if (xs.size() < static_cast<std::size_t>(n)) {
        xs.resize(static_cast<std::size_t>(n));
        ys.resize(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            xs[static_cast<std::size_t>(i)] = i * 0.5;
            ys[static_cast<std::size_t>(i)] = (i % 1000) * 0.25 + (i % 7);
        }
    }
    ASSERT_TRUE(o.resizePoints(n));
    std::copy(xs.begin(), xs.begin() + n, o.points.xSlots());
    std::copy(ys.begin(), ys.begin() + n, o.points.ySlots());
    o.points.noteWritten(0);
    o.pointCount = n;
}

TEST(BlockSummary, ThreadsSummariseAsOnePassBlockByBlock) {
    struct Case {
        const char* name;
        std::function<void(PointStore&)> spoil;
    };
    const Case cases[] = {
        {"sorted", [](PointStore&) {}},
        {"a decrease in the last run",
         [](PointStore& p) { p.set(kLong - 100, 0, 1, 0, 0, false); }},
        {"a decrease at the first point of a later run",
         [](PointStore& p) { p.set(kLong / 2 + 1, 1, 1, 0, 0, false); }},
        {"a NaN y in the second half",
         [](PointStore& p) { p.set(kLong / 2 + 999, 1e9, kNaN, 0, 0, false); }},
        {"a NaN x first", [](PointStore& p) { p.set(0, kNaN, 1, 0, 0, false); }},
        {"a NaN x last", [](PointStore& p) { p.set(kLong - 1, kNaN, 1, 0, 0, false); }},
    };
    for (const Case& c : cases) {
        PlotObject o;
        fill(o, kLong);
        c.spoil(o.points);
        expectSummaryOf(o, c.name);
    }
}

// A series that grew keeps the summary of its first blocks; the new ones, many, are made by
// threads after them.
TEST(BlockSummary, ASeriesThatGrewKeepsItsFirstBlocksAndThreadsMakeTheRest) {
    PlotObject o;
    fill(o, kLong);
    o.pointCount = 1000003;
    expectSummaryOf(o, "the first million");
    o.pointCount = kLong;
    expectSummaryOf(o, "grown");
    o.points.set(kLong - 5, -1, kNaN, 0, 0, false);
    expectSummaryOf(o, "a bad point at the end");
}

// The summary made at a load's end goes with the points when the object's store is moved
// into place, without being made again.
TEST(BlockSummary, AMovedStoreTakesItsSummaryAlong) {
    PlotObject from;
    fill(from, 10000);
    const BlockSummary& made = blockSummaryOf(from);
    const std::uint64_t watch = made.watch;
    PlotObject to;
    to.points = std::move(from.points);
    to.pointCount = from.pointCount;
    EXPECT_FALSE(from.points.hasSummary());
    ASSERT_TRUE(to.points.hasSummary());
    const BlockSummary& kept = blockSummaryOf(to);
    EXPECT_EQ(kept.store, &to.points);
    EXPECT_EQ(kept.watch, watch);  // not made again
    expectSummaryOf(to, "moved");
}

}  // namespace
