#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PointStore;
struct PlotObject;

// Points per block summary. A block's lowest and highest y and its first x take 24 bytes, and
// a pair of blocks shares one sum of y, 8 bytes: 0.4375 bytes a point.
constexpr std::int32_t kSummaryBlock = 64;
constexpr std::int32_t kSumBlock = 2 * kSummaryBlock;

// What is known of one store's points, for the drawing of long sorted series
// (render/line_reduction.h) and the statistics of the view (render/view_statistics.h):
// whether they are in order, the y range of all of them, and of each block of kSummaryBlock
// points (the last block may be short) the lowest and highest y and the first x; of each
// pair of blocks the sum of y. The first x repeats the point's x in a small array, where a
// search for an x finds it without a cache miss a look. A block that holds a NaN y has
// meaningless low and high and a NaN sum.
struct BlockSummary {
    const PointStore* store = nullptr;
    std::uint64_t revision = 0;
    const double* xs = nullptr;
    const double* ys = nullptr;
    std::int32_t count = 0;
    bool ordered = false;   // x never decreases, and no x or y is NaN
    bool xOrdered = false;  // x never decreases and is never NaN (a y may be NaN)
    // The first block that breaks the order (a decrease into it or within it, a NaN), or the
    // number of blocks: what a summary that only grows needs to know of the blocks it keeps.
    std::size_t firstBadBlock = 0;
    std::size_t firstUnorderedXBlock = 0;  // the same for the order of x alone
    std::uint64_t watch = 0;  // the store's watch started when this was made (PointStore::mark)
    double allLow = 0;
    double allHigh = 0;
    std::vector<double> low;
    std::vector<double> high;
    std::vector<double> firstX;
    std::vector<double> sum;  // of y over kSumBlock points (the last pair may be short)

    bool matches(const PointStore& points, std::int32_t n) const;
    std::int64_t bytes() const {
        return static_cast<std::int64_t>(
            (low.capacity() + high.capacity() + firstX.capacity() + sum.capacity()) *
            sizeof(double));
    }
};

// The summary of the object's points, made or remade as needed: made at its first use, kept
// with the points (PointStore::summary) while the series' points, count and store revision
// stay the same, and for a series that only grew remade from the first block changed on.
// Valid until the points change or the next call for the same object.
const BlockSummary& blockSummaryOf(const PlotObject& object);

// Bytes held by the object's summary, for measurements (PointStore::dropSummary drops it, so
// that a measurement can include making it).
std::int64_t summaryBytes(const PlotObject& object);
