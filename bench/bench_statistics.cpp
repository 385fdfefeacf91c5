// How long the statistics of the view (count, minimum, maximum and mean of y of the points in
// the view, render/view_statistics.h) take for one object of 10 million points sorted by x:
// at full extent, over half of the data, and zoomed to a thousandth of it, with both ends
// inside blocks. FirstUse includes making the block summaries, as the first look after a
// load does when the drawing has not made them yet; ByPoints is the same count at full
// extent looking at every point, the yardstick. The panel's budget is 16 ms a look.
//
//   build/bench/bench_statistics        (configured with -DVEXIL_BENCH=ON)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench_series.h"
#include "model/block_summary.h"
#include "model/plot_object.h"
#include "render/view_statistics.h"

namespace {

constexpr std::int32_t kPoints = 10'000'000;

PlotObject& series() {
    static std::unique_ptr<PlotObject> object = makeBenchSeries(kPoints);
    return *object;
}

constexpr double kNoFloor = -1e300;
constexpr double kNoCeiling = 1e300;

void look(benchmark::State& state, double xFrom, double xTo, bool firstUse) {
    const PlotObject& o = series();
    YStatistics s = yStatisticsInRange(o, xFrom, xTo, kNoFloor, kNoCeiling);
    for (auto _ : state) {
        if (firstUse) o.points.dropSummary();
        s = yStatisticsInRange(o, xFrom, xTo, kNoFloor, kNoCeiling);
        benchmark::DoNotOptimize(s);
    }
    state.counters["points_in_view"] = static_cast<double>(s.count);
    state.counters["summary_bytes_per_point"] = static_cast<double>(summaryBytes(o)) / kPoints;
}

void BM_StatisticsFull(benchmark::State& state) {
    look(state, -1.0, kPoints, false);
}
void BM_StatisticsHalf(benchmark::State& state) {
    look(state, kPoints / 4 + 0.5, 3.0 * kPoints / 4 + 0.5, false);
}
void BM_StatisticsThousandth(benchmark::State& state) {
    look(state, kPoints / 2 + 17.5, kPoints / 2 + 17.5 + kPoints / 1000, false);
}
void BM_StatisticsFullFirstUse(benchmark::State& state) {
    look(state, -1.0, kPoints, true);
}

// Every point looked at, as a series not sorted by x is read.
void BM_StatisticsFullByPoints(benchmark::State& state) {
    const PlotObject& o = series();
    const double* ys = o.points.yData();
    for (auto _ : state) {
        YStatistics s;
        s.min = s.max = ys[0];
        for (std::int32_t i = 0; i < o.pointCount; ++i) {
            const double y = ys[i];
            s.min = y < s.min ? y : s.min;
            s.max = y > s.max ? y : s.max;
            s.sum += y;
        }
        s.count = o.pointCount;
        benchmark::DoNotOptimize(s);
    }
}

BENCHMARK(BM_StatisticsFull)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StatisticsHalf)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StatisticsThousandth)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StatisticsFullFirstUse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StatisticsFullByPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
