#include "model/block_summary.h"

#include <algorithm>
#include <thread>

#include "model/plot_object.h"
#include "model/point_store.h"

namespace {

// Below this many points to summarise one thread does it: starting threads costs more.
constexpr std::size_t kPointsForThreads = std::size_t{4} << 20;
constexpr std::size_t kMaxThreads = 4;

// Blocks [from, to) of a summary, `from` even (a pair's first block), and the first bad blocks
// found among them (the number of blocks when none).
struct BlockRun {
    std::size_t from = 0, to = 0;
    std::size_t firstBad = 0, firstBadX = 0;
};

// Summarises the blocks of `run` into s's arrays, sized already, of the first n points.
// `!(a >= b)` is true for a decrease and for a NaN on either side.
void summariseBlocks(BlockSummary& s, std::int32_t n, BlockRun& run) {
    const double* xs = s.xs;
    const double* ys = s.ys;
    for (std::size_t b = run.from; b < run.to; ++b) {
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
        if (yNaN || xBad) run.firstBad = std::min(run.firstBad, b);
        if (xBad) run.firstBadX = std::min(run.firstBadX, b);
        s.low[b] = lo;
        s.high[b] = hi;
        s.firstX[b] = xs[first];
        if (b % 2 == 0)
            s.sum[b / 2] = sum;
        else
            s.sum[b / 2] += sum;
    }
}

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

    // The first bad block: one of those kept, or one found below; none is `blocks`.
    std::size_t firstBad = kept > 0 && s.firstBadBlock < kept ? s.firstBadBlock : blocks;
    std::size_t firstBadX =
        kept > 0 && s.firstUnorderedXBlock < kept ? s.firstUnorderedXBlock : blocks;
    if (n > 0 && s.xs[0] != s.xs[0]) firstBad = firstBadX = 0;
    // A long series is summarised by several threads, each a run of whole pairs of blocks.
    const std::size_t toMake = blocks - kept;
    const std::size_t threads =
        toMake * kSummaryBlock < kPointsForThreads
            ? 1
            : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxThreads);
    std::vector<BlockRun> runs(threads);
    const std::size_t pairsToMake = (toMake + 1) / 2;
    for (std::size_t t = 0; t < threads; ++t) {
        runs[t].from = kept + 2 * (pairsToMake * t / threads);
        runs[t].to = std::min(blocks, kept + 2 * (pairsToMake * (t + 1) / threads));
        runs[t].firstBad = runs[t].firstBadX = blocks;
    }
    if (threads == 1) {
        summariseBlocks(s, n, runs[0]);
    } else {
        std::vector<std::thread> pool;
        for (std::size_t t = 1; t < threads; ++t)
            pool.emplace_back([&s, n, &run = runs[t]] { summariseBlocks(s, n, run); });
        summariseBlocks(s, n, runs[0]);
        for (std::thread& t : pool)
            t.join();
    }
    for (const BlockRun& run : runs) {
        firstBad = std::min(firstBad, run.firstBad);
        firstBadX = std::min(firstBadX, run.firstBadX);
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
