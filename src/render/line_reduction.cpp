#include "render/line_reduction.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "model/block_summary.h"
#include "model/plot_object.h"
#include "model/plot_types.h"
#include "model/process_values.h"
#include "platform/canvas.h"
#include "render/object_draw.h"

namespace {

ReductionMode gMode = ReductionMode::Automatic;

// Automatic reduction starts at this many points to walk (and at no fewer than the plot is
// wide): below it the walk is as quick and nothing needs summarising.
constexpr std::int32_t kReduceMinPoints = 256;

// The walk's pixel of a world position.
struct Mapper {
    int left, width, bottom, dateOffsetX;
    double wx0, wy0, xScale, yScale;

    int column(double x) const {
        return screenColumn(left, width, (x - wx0) * xScale) + dateOffsetX;
    }
    int row(double y) const { return screenRow(bottom, (y - wy0) * yScale); }
};

Mapper mapperOf(const ObjectPaint& paint) {
    const Rect& r = paint.drawRect;
    return Mapper{r.left,
                  r.width(),
                  r.bottom,
                  paint.dateOffsetX,
                  paint.window.xFrom,
                  paint.window.yFrom,
                  paint.xScale,
                  paint.yScale};
}

// The points [a, b) of one series with its summary: the pieces a block boundary cuts are
// read point by point, the whole blocks between them from the summary.
struct Series {
    const BlockSummary& summary;
    const double* xs;
    const double* ys;
    Mapper map;

    static std::int32_t blockStartAtOrAfter(std::int32_t i) {
        return (i + kSummaryBlock - 1) / kSummaryBlock * kSummaryBlock;
    }

    void lowHigh(std::int32_t a, std::int32_t b, double& lo, double& hi) const {
        lo = ys[a];
        hi = ys[a];
        std::int32_t i = a;
        const std::int32_t headEnd = std::min(b, blockStartAtOrAfter(a));
        for (; i < headEnd; ++i) {
            lo = std::min(lo, ys[i]);
            hi = std::max(hi, ys[i]);
        }
        for (; i + kSummaryBlock <= b; i += kSummaryBlock) {
            const std::size_t k = static_cast<std::size_t>(i / kSummaryBlock);
            lo = std::min(lo, summary.low[k]);
            hi = std::max(hi, summary.high[k]);
        }
        for (; i < b; ++i) {
            lo = std::min(lo, ys[i]);
            hi = std::max(hi, ys[i]);
        }
    }

    // Rows of block k: top (smallest row, from its highest y) and bottom.
    int blockTop(std::int32_t k) const {
        return map.row(summary.high[static_cast<std::size_t>(k)]);
    }
    int blockBottom(std::int32_t k) const {
        return map.row(summary.low[static_cast<std::size_t>(k)]);
    }

    // First index in [a, b) whose row is `row`, which must be the top or bottom row of
    // [a, b): a block reaches an extreme row of the stretch only by holding a point on it.
    std::int32_t firstOnExtremeRow(std::int32_t a, std::int32_t b, int row) const {
        std::int32_t i = a;
        const std::int32_t headEnd = std::min(b, blockStartAtOrAfter(a));
        for (; i < headEnd; ++i)
            if (map.row(ys[i]) == row) return i;
        for (; i + kSummaryBlock <= b; i += kSummaryBlock) {
            const std::int32_t k = i / kSummaryBlock;
            if (blockTop(k) <= row && row <= blockBottom(k)) break;
        }
        for (; i < b; ++i)
            if (map.row(ys[i]) == row) return i;
        return b;
    }

    // Last index in [a, b) whose row is not `row`, or a - 1.
    std::int32_t lastOffRow(std::int32_t a, std::int32_t b, int row) const {
        std::int32_t i = b;
        const std::int32_t tailStart = std::max(a, b / kSummaryBlock * kSummaryBlock);
        for (; i > tailStart; --i)
            if (map.row(ys[i - 1]) != row) return i - 1;
        // i is a block start here, or a.
        for (; i - kSummaryBlock >= a; i -= kSummaryBlock) {
            const std::int32_t k = (i - kSummaryBlock) / kSummaryBlock;
            if (blockTop(k) != row || blockBottom(k) != row) break;
        }
        for (; i > a; --i)
            if (map.row(ys[i - 1]) != row) return i - 1;
        return a - 1;
    }

    // First index in (i, end) whose column is right of `column`, or end; the points from i
    // on are in or right of it. Gallops from i within its block, so that a column of one or
    // two points costs a look or two, then over the first x of the blocks, then bisects.
    std::int32_t columnEnd(std::int32_t i, std::int32_t end, int column) const {
        constexpr std::int64_t B = kSummaryBlock;
        const auto right = [&](double x) { return map.column(x) > column; };
        std::int64_t lo = i;  // not right of the column
        std::int64_t hi = 0;  // right of it, or end
        const std::int64_t blockEnd = std::min<std::int64_t>(end, (i / B + 1) * B);
        std::int64_t step = 1;
        for (hi = lo + 1; hi < blockEnd && !right(xs[hi]); hi = lo + step) {
            lo = hi;
            step *= 2;
        }
        if (hi >= blockEnd) {
            hi = blockEnd;
            if (blockEnd < end) {
                // Blocks from the next one on: the first whose first x is right (or which
                // starts at or past end); the end lies in the block before it.
                const auto rightBlock = [&](std::int64_t k) {
                    return k * B >= end || right(summary.firstX[static_cast<std::size_t>(k)]);
                };
                const std::int64_t first = blockEnd / B;
                std::int64_t kLo = first - 1;
                std::int64_t kHi = first;
                for (std::int64_t kStep = 1; !rightBlock(kHi); kStep *= 2) {
                    kLo = kHi;
                    kHi = kLo + kStep;
                }
                while (kHi - kLo > 1) {
                    const std::int64_t mid = kLo + (kHi - kLo) / 2;
                    (rightBlock(mid) ? kHi : kLo) = mid;
                }
                if (kHi > first) {
                    lo = (kHi - 1) * B;
                    hi = std::min<std::int64_t>(kHi * B, end);
                }
            }
        }
        while (hi - lo > 1) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            (right(xs[mid]) ? hi : lo) = mid;
        }
        return static_cast<std::int32_t>(hi);
    }

    // First index in [a, b) whose column is at or right of `column`, or b.
    std::int32_t firstAtColumn(std::int32_t a, std::int32_t b, int column) const {
        const double* found =
            std::partition_point(xs + a, xs + b, [&](double x) { return map.column(x) < column; });
        return static_cast<std::int32_t>(found - xs);
    }
};

// The checks shared by both drawings, up to the walked range. On success `last` is the
// index the walk would end on (the first point right of the view, or the last point).
const BlockSummary* prepare(const PlotObject& object, const ObjectPaint& paint, std::int32_t start,
                            std::int32_t& last) {
    if (object.unsortedCount != 0 || object.points.hasColors() || object.points.hasSegments() ||
        object.points.keepsScreen() || !(paint.xScale > 0) || !(paint.yScale > 0))
        return nullptr;
    const std::int32_t n = object.pointCount;
    if (start < 0 || start >= n) return nullptr;
    const ProcessValues& pv = processValues();
    const double* xs = object.points.xData();
    const double wx1 = paint.window.xTo;
    // The first point right of the view, by bisection; a plain loop, as the points are not
    // yet known to be sorted (then the result is dropped below).
    std::int32_t inView = start - 1;  // not right of the view
    std::int32_t right = n;           // right of it, or past the end
    while (right - inView > 1) {
        const std::int32_t mid = inView + (right - inView) / 2;
        (xs[mid] > wx1 ? right : inView) = mid;
    }
    last = std::min(right, n - 1);

    const std::int32_t walked = last - start + 1;
    if (gMode == ReductionMode::Automatic &&
        walked < std::max(kReduceMinPoints, paint.drawRect.width()))
        return nullptr;

    const BlockSummary& summary = blockSummaryOf(object);
    if (!summary.ordered) return nullptr;

    // A point cut by yCeiling or yFloor is passed over by the walk, also as the point that
    // would end it: the walked range would be another one.
    const double ceiling = pv.yCeiling;
    const double floor = pv.yFloor;
    if (summary.allHigh <= ceiling && summary.allLow >= floor) return &summary;
    const Series series{summary, xs, object.points.yData(), mapperOf(paint)};
    double lo = 0;
    double hi = 0;
    series.lowHigh(start, last + 1, lo, hi);
    return hi <= ceiling && lo >= floor ? &summary : nullptr;
}

}  // namespace

void setReductionMode(ReductionMode mode) {
    gMode = mode;
}

ReductionMode reductionMode() {
    return gMode;
}

bool drawLineByColumns(PlotObject& object, ObjectPaint& paint, std::int32_t start) {
    if (gMode == ReductionMode::Never) return false;
    // Dashes show on one-pixel pens only; a wider pen draws solid.
    if (object.square != 0 || object.lineDot != 0 || paint.penWidth < 1 ||
        (paint.penWidth == 1 && paint.penStyle != static_cast<int>(PenStyle::Solid)))
        return false;
    std::int32_t last = 0;
    const BlockSummary* summary = prepare(object, paint, start, last);
    if (!summary) return false;

    Canvas& dc = *paint.drawDC;
    const Series series{*summary, object.points.xData(), object.points.yData(), mapperOf(paint)};
    const Mapper& map = series.map;
    const double* xs = series.xs;
    const double* ys = series.ys;
    object.firstDrawn = start;
    paint.penColor = object.color;

    // The walk's pixel drawn last; before the first point, a column no point is on.
    int px = kNoPreviousColumn;
    int py = map.row(ys[start > 0 ? start - 1 : start]);
    std::int32_t i = start;
    const std::int32_t end = last + 1;

    // Points left of the clip are joined by segments that stay left of it: their columns lie
    // between those of their ends, and a wide pen reaches less than its width beyond them.
    // Start at the last of them, where the walk would be.
    if (dc.hasClip()) {
        const int clipLeft = dc.clipRect().left - (paint.penWidth == 1 ? 0 : paint.penWidth);
        if (map.column(xs[start]) < clipLeft) {
            const std::int32_t j = series.firstAtColumn(start, end, clipLeft) - 1;
            if (j > start && map.column(xs[j]) < kNoPreviousColumn) {
                px = map.column(xs[j]);
                py = map.row(ys[j]);
                dc.moveTo(px, py);
                i = j + 1;
            }
        }
    }

    while (i < end) {
        const int column = map.column(xs[i]);
        const std::int32_t b = series.columnEnd(i, end, column);
        // Points on the pixel drawn last are passed over (only before the first point drawn
        // can that pixel lie in this column).
        std::int32_t f = i;
        if (column == px)
            while (f < b && map.row(ys[f]) == py)
                ++f;
        i = b;
        if (f == b) continue;

        double lo = 0;
        double hi = 0;
        series.lowHigh(f, b, lo, hi);
        const int top = map.row(hi);
        const int bottom = map.row(lo);
        const int firstRow = map.row(ys[f]);
        dc.lineTo(column, firstRow);  // the walk's segment into the column
        px = column;
        py = firstRow;
        if (top == bottom) continue;  // all on one pixel

        // The walk's vertical segments in the column paint every row from top to bottom, but
        // the row of the last point when that is an extreme row first reached in the final
        // run of points on it: then it is only ever an end pixel.
        const int lastRow = map.row(ys[b - 1]);
        bool lastRowUnpainted = false;
        if (lastRow == top || lastRow == bottom)
            lastRowUnpainted =
                series.firstOnExtremeRow(f, b, lastRow) > series.lastOffRow(f, b, lastRow);
        if (lastRowUnpainted && lastRow == top) {
            dc.moveTo(column, bottom);
            dc.lineTo(column, top);
        } else if (lastRowUnpainted) {
            dc.moveTo(column, top);
            dc.lineTo(column, bottom);
        } else {
            dc.moveTo(column, top);
            dc.lineTo(column, bottom + 1);
            dc.moveTo(column, lastRow);
        }
        py = lastRow;  // where the segment out of the column starts, as in the walk
    }
    object.lastDrawn = last;
    return true;
}

bool drawDotsByColumns(PlotObject& object, ObjectPaint& paint, std::int32_t start) {
    if (gMode == ReductionMode::Never) return false;
    Canvas& dc = *paint.drawDC;
    if (paint.penWidth < 1 || !dc.hasClip()) return false;
    std::int32_t last = 0;
    const BlockSummary* summary = prepare(object, paint, start, last);
    if (!summary) return false;

    const Series series{*summary, object.points.xData(), object.points.yData(), mapperOf(paint)};
    const Mapper& map = series.map;
    const double* xs = series.xs;
    const double* ys = series.ys;
    object.firstDrawn = start;
    paint.penColor = object.color;
    object.lastDrawn = last;

    // Only what falls inside the clip shows. A dot reaches less than its pen's width from its
    // pixel, so points that far outside the clip are drawn too, and their dots cut by it.
    const Rect clip = dc.clipRect();
    const int reach = paint.penWidth == 1 ? 0 : paint.penWidth;
    const Rect area{clip.left - reach, clip.top - reach, clip.right + reach, clip.bottom + reach};
    const std::int32_t end = last + 1;
    if (clip.width() > 0 && clip.height() > 0) {
        std::vector<std::uint8_t> hit(static_cast<std::size_t>(area.height()), 0);
        const int top = area.top;
        const int height = area.height();
        // Marks the rows of the points [from, to), at most a block of them, and widens
        // [low, high] to the marked ones. The rows are worked out apart from the marking, in
        // a loop without branches that the compiler vectorises: the clamp is truncToPixels'
        // own, and there is no NaN to map (the summary has ruled it out).
        const double wy0 = map.wy0;
        const double yScale = map.yScale;
        const int rowOfZero = map.bottom - top;  // row, relative to the area, of y = wy0
        const auto mark = [&](std::int32_t from, std::int32_t to, int& low, int& high) {
            int rows[kSummaryBlock];
            const int n = to - from;
            const double* y = ys + from;
            for (int j = 0; j < n; ++j) {
                const double v = std::clamp((y[j] - wy0) * yScale, double{-kMaxPixelOffset},
                                            double{kMaxPixelOffset});
                // As screenRow: the lowest pixel band goes on the row above y = wy0.
                rows[j] = rowOfZero - static_cast<int>(v) - (v >= 0 && v < 1 ? 1 : 0);
            }
            for (int j = 0; j < n; ++j) {
                const int r = rows[j];
                if (r >= 0 && r < height) {
                    hit[static_cast<std::size_t>(r)] = 1;
                    low = std::min(low, r);
                    high = std::max(high, r);
                }
            }
        };
        // A dot, drawn as the walk draws it: a line of length one down from its pixel.
        const auto dot = [&dc](int column, int row) {
            dc.moveTo(column, row);
            dc.lineTo(column, row + 1);
        };
        std::int32_t i = series.firstAtColumn(start, end, area.left);
        const std::int32_t stop = series.firstAtColumn(i, end, area.right);
        while (i < stop) {
            const int column = map.column(xs[i]);
            const std::int32_t b = series.columnEnd(i, stop, column);
            int low = height;
            int high = -1;
            std::int32_t k = i;
            const std::int32_t headEnd = std::min(b, Series::blockStartAtOrAfter(i));
            mark(k, headEnd, low, high);
            for (k = headEnd; k + kSummaryBlock <= b; k += kSummaryBlock) {
                // A block whose rows are all hit already, or all outside the area, adds
                // nothing.
                const std::int32_t blk = k / kSummaryBlock;
                const int from = std::max(series.blockTop(blk) - top, 0);
                const int to = std::min(series.blockBottom(blk) - top, height - 1);
                if (from > to || std::memchr(&hit[static_cast<std::size_t>(from)], 0,
                                             static_cast<std::size_t>(to - from + 1)) == nullptr)
                    continue;
                mark(k, k + kSummaryBlock, low, high);
            }
            mark(k, b, low, high);

            for (int r = low; r <= high; ++r) {
                if (!hit[static_cast<std::size_t>(r)]) continue;
                int runEnd = r;
                while (runEnd + 1 <= high && hit[static_cast<std::size_t>(runEnd + 1)])
                    ++runEnd;
                if (paint.penWidth == 1) {
                    // One-pixel dots: the run is one vertical line.
                    dc.moveTo(column, top + r);
                    dc.lineTo(column, top + runEnd + 1);
                } else {
                    // The rows of a round dot widen to its middle and stay widest over at
                    // least two rows, so the dots one row above and below a dot cover it:
                    // every other dot of the run, and its last, draw the same pixels.
                    for (int q = r; q < runEnd; q += 2)
                        dot(column, top + q);
                    dot(column, top + runEnd);
                }
                std::fill(hit.begin() + r, hit.begin() + runEnd + 1, std::uint8_t{0});
                r = runEnd;
            }
            i = b;
        }
    }
    // Where the walk leaves the current position: below the last point's pixel.
    dc.moveTo(map.column(xs[last]), map.row(ys[last]) + 1);
    return true;
}
