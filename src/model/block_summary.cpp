#include "model/block_summary.h"

#include <algorithm>

#include "model/plot_object.h"
#include "model/point_store.h"

namespace {

// Makes the summary of the first n points, keeping the blocks that lie wholly below slot
// `keep` (they summarise points that have not changed since they were made): a series that
// only grew has only its last block and the new ones summarised. keep is 0 for a whole build.
void build(BlockSummary& s, const PointStore& points, std::int32_t n, std::int32_t keep) {
    const std::size_t blocks = static_cast<std::size_t>((n + kSummaryBlock - 1) / kSummaryBlock);
    const std::size_t pairs = (blocks + 1) / 2;
    // Whole pairs are kept, so that each sum kept covers blocks kept.
    const std::size_t keptPairs =
        std::min(s.sum.size(), static_cast<std::size_t>(keep / kSumBlock));
    const std::size_t kept = std::min(s.low.size(), 2 * keptPairs);
    s.store = &points;
    s.revision = points.revision();
    s.xs = points.xData();
    s.ys = points.yData();
    s.count = n;
    for (std::vector<double>* v : {&s.low, &s.high, &s.firstX}) {
        v->resize(kept);
        v->resize(blocks, 0.0);
        if (kept == 0) v->shrink_to_fit();
    }
    s.sum.resize(kept / 2);
    s.sum.resize(pairs, 0.0);
    if (kept == 0) s.sum.shrink_to_fit();

    const double* xs = s.xs;
    const double* ys = s.ys;
    // The first bad block: one of those kept, or one found below; none is `blocks`.
    std::size_t firstBad = kept > 0 && s.firstBadBlock < kept ? s.firstBadBlock : blocks;
    std::size_t firstBadX =
        kept > 0 && s.firstUnorderedXBlock < kept ? s.firstUnorderedXBlock : blocks;
    if (n > 0 && xs[0] != xs[0]) firstBad = firstBadX = 0;
    // `!(a >= b)` is true for a decrease and for a NaN on either side.
    for (std::size_t b = kept; b < blocks; ++b) {
        const std::int32_t first = static_cast<std::int32_t>(b) * kSummaryBlock;
        const std::int32_t last = std::min(n, first + kSummaryBlock);
        double lo = ys[first];
        double hi = ys[first];
        double sum = 0;
        bool yNaN = false;
        bool xBad = false;
        for (std::int32_t i = first; i < last; ++i) {
            const double y = ys[i];
            lo = y < lo ? y : lo;
            hi = y > hi ? y : hi;
            sum += y;
            yNaN |= y != y;
            xBad |= i > 0 && !(xs[i] >= xs[i - 1]);
        }
        if (yNaN || xBad) firstBad = std::min(firstBad, b);
        if (xBad) firstBadX = std::min(firstBadX, b);
        s.low[b] = lo;
        s.high[b] = hi;
        s.firstX[b] = xs[first];
        if (b % 2 == 0)
            s.sum[b / 2] = sum;
        else
            s.sum[b / 2] += sum;
    }
    s.firstBadBlock = firstBad;
    s.firstUnorderedXBlock = firstBadX;
    s.ordered = firstBad >= blocks;
    s.xOrdered = firstBadX >= blocks;
    s.allLow = blocks > 0 ? *std::min_element(s.low.begin(), s.low.end()) : 0.0;
    s.allHigh = blocks > 0 ? *std::max_element(s.high.begin(), s.high.end()) : 0.0;
    s.watch = points.mark();
}

}  // namespace

bool BlockSummary::matches(const PointStore& points, std::int32_t n) const {
    return store == &points && revision == points.revision() && xs == points.xData() &&
           ys == points.yData() && count == n;
}

const BlockSummary& blockSummaryOf(const PlotObject& object) {
    BlockSummary& s = object.points.summary();
    if (!s.matches(object.points, object.pointCount)) {
        // The blocks below the first point changed since the summary was made still hold.
        const std::int32_t keep =
            s.store == &object.points ? object.points.unchangedBelow(s.watch) : 0;
        build(s, object.points, object.pointCount, std::min(keep, s.count));
    }
    return s;
}

std::int64_t summaryBytes(const PlotObject& object) {
    return object.points.hasSummary() ? object.points.summary().bytes() : 0;
}
