/*
 * Counts, sums and bounds the y of a series' points inside an x range and a y band, then turns the
 * results into one row of panel texts per visible object. yStatisticsInRange chooses how to read a
 * series. When the object has no unsorted points and its summary reports x in order, it uses the
 * block-summary route of sortedStatistics; otherwise it scans every point. Both routes feed one
 * YStatistics through addPoints, so a point is counted by the same rule either way. viewStatistics
 * supplies the view's x range and the process-wide floor and ceiling, then formats the counts and
 * values with statisticsValueText.
 */
#include "render/view_statistics.h"

#include <algorithm>
#include <cmath>

#include "model/block_summary.h"
#include "model/plot_object.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "util/display_text.h"
#include "util/format.h"

namespace {

// As the cross-hair readout: the y labels' decimals, and no more than it allows.
constexpr int kMostDecimals = 40;

// Adds the points [a, b) whose y lies in [floor, ceiling]; a NaN y is in no range.
void addPoints(const double* ys, std::int32_t a, std::int32_t b, double floor, double ceiling,
               YStatistics& s) {
    for (std::int32_t i = a; i < b; ++i) {
        const double y = ys[i];
        // Both comparisons are false for NaN, so the negated test skips a NaN y without a separate
        // isnan check.
        if (!(y >= floor && y <= ceiling)) continue;
        // The first counted y seeds min and max; otherwise their starting 0 would stay as a false
        // bound.
        if (s.count == 0) s.min = s.max = y;
        s.min = std::min(s.min, y);
        s.max = std::max(s.max, y);
        s.sum += y;
        ++s.count;
    }
}

YStatistics sortedStatistics(const BlockSummary& summary, double xFrom, double xTo, double floor,
                             double ceiling) {
    YStatistics s;
    const double* xs = summary.xs;
    const double* ys = summary.ys;
    const std::int32_t n = summary.count;
    // a is the first index with x >= xFrom, and b is the first index after it with x > xTo. So [a,
    // b) holds exactly the points with xFrom <= x <= xTo, provided xs ascends.
    const auto a = static_cast<std::int32_t>(
        std::partition_point(xs, xs + n, [&](double x) { return x < xFrom; }) - xs);
    const auto b = static_cast<std::int32_t>(
        std::partition_point(xs + a, xs + n, [&](double x) { return x <= xTo; }) - xs);
    // headEnd is a rounded up to the next multiple of kSumBlock, or b if that comes first. With
    // kSumBlock 8, a = 5 and b = 30, the head is [5, 8) and whole blocks start at 8 and 16. The
    // loop stops at 24 because 32 > 30, and the tail [24, 30) is added after the loop.
    const std::int32_t headEnd = std::min(b, (a + kSumBlock - 1) / kSumBlock * kSumBlock);
    addPoints(ys, a, headEnd, floor, ceiling, s);
    std::int32_t i = headEnd;
    for (; i + kSumBlock <= b; i += kSumBlock) {
        // Block i / kSumBlock has one sum but two entries in each of low and high. Its bounds are
        // therefore the smaller of both lows and the larger of both highs.
        const auto pair = static_cast<std::size_t>(i / kSumBlock);
        const double sum = summary.sum[pair];
        const double lo = std::min(summary.low[2 * pair], summary.low[2 * pair + 1]);
        const double hi = std::max(summary.high[2 * pair], summary.high[2 * pair + 1]);
        if (std::isnan(sum)) {
            // A NaN y among them: their low and high mean nothing.
            addPoints(ys, i, i + kSumBlock, floor, ceiling, s);
        } else if (lo >= floor && hi <= ceiling) {
            // The whole block lies in the band, so all kSumBlock points count without being read.
            // Its bounds seed min and max when nothing was counted yet.
            if (s.count == 0) {
                s.min = lo;
                s.max = hi;
            }
            s.min = std::min(s.min, lo);
            s.max = std::max(s.max, hi);
            s.sum += sum;
            s.count += kSumBlock;
        } else if (hi >= floor && lo <= ceiling) {
            // Cut by the ceiling or the floor; a pair wholly beyond them adds nothing.
            addPoints(ys, i, i + kSumBlock, floor, ceiling, s);
        }
    }
    // Adds the points after the last whole block. If the head already reached b, this range is
    // empty.
    addPoints(ys, i, b, floor, ceiling, s);
    return s;
}

}  // namespace

YStatistics yStatisticsInRange(const PlotObject& object, double xFrom, double xTo, double floor,
                               double ceiling) {
    const std::int32_t n = object.pointCount;
    // The negated test also rejects a NaN end of the range, so an empty, reversed or NaN range
    // gives a zero count.
    if (n <= 0 || !(xFrom <= xTo)) return {};
    // The reader's order check sees a decrease but not a NaN x, which the summary does.
    if (object.unsortedCount == 0) {
        const BlockSummary& summary = blockSummaryOf(object);
        // When the summary finds x out of order, control falls through to the point-by-point scan.
        if (summary.xOrdered) return sortedStatistics(summary, xFrom, xTo, floor, ceiling);
    }

    YStatistics s;
    const double* xs = object.points.xData();
    const double* ys = object.points.yData();
    for (std::int32_t i = 0; i < n; ++i)
        if (xs[i] >= xFrom && xs[i] <= xTo) addPoints(ys, i, i + 1, floor, ceiling, s);
    return s;
}

std::string statisticsValueText(double y) {
    // Clamped so that a negative or very large setting never reaches %.*f as a precision.
    const int decimals = std::clamp(processValues().yLabelDecimals, 0, kMostDecimals);
    return formatString("%.*f", decimals, y);
}

std::vector<StatisticsRow> viewStatistics(const PlotState& state) {
    std::vector<StatisticsRow> rows;
    const ProcessValues& pv = processValues();
    for (int k = 0; k < state.objectCount; ++k) {
        const PlotObject& object = state.object(k);
        // Hidden objects get no row, but row.object keeps the table slot k, so the slots named by
        // the rows can have gaps.
        if (!object.visible) continue;
        StatisticsRow row;
        row.object = k;
        row.title = displayText(object.title);
        row.color = object.color;
        row.y =
            yStatisticsInRange(object, state.view.xFrom, state.view.xTo, pv.yFloor, pv.yCeiling);
        row.count = formatString("%lld", static_cast<long long>(row.y.count));
        // With no point counted, min, max and mean stay empty strings while the count text reads
        // 0.
        if (row.y.count > 0) {
            row.min = statisticsValueText(row.y.min);
            row.max = statisticsValueText(row.y.max);
            row.mean = statisticsValueText(row.y.mean());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
