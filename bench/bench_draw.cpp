// How long one object of 10 million points sorted by x (noisy random-walk y with spikes) takes to
// paint with QtCanvas on a 1000 x 700 image, clipped to it as a whole-plot drawing is: as a
// thin line and as small dots, at full extent and zoomed to a thousandth of the data, and at
// full extent as medium dots and as a line on a printed page (600 dpi, pens 4 wide). Each
// view is painted point by point (/walk) and by pixel columns (/columns); the columns row
// shows `walk_over_columns`, how many times faster it is than the walk row before it.
//
//   make bench                                            (all benchmarks)
//   build-bench/bench/bench_draw                          (this one)
//   build-bench/bench/bench_draw --benchmark_filter=Full  (a choice; the ratio needs both rows)
//
// FirstPaint includes making the block summaries, as the first paint after a load does;
// `summary_bytes_per_point` is what they keep.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench_series.h"
#include "model/plot_object.h"
#include "model/plot_types.h"
#include "model/process_values.h"
#include "platform/canvas.h"
#include "platform/qt/qt_canvas.h"
#include "qt_bench_main.h"
#include "render/line_reduction.h"
#include "render/object_draw.h"

namespace {

// What the drawings below are given besides canvas and plot rectangle: the window, the date
// offset and the pen scale, as renderPlot hands them over.
PaintInputs inputs;

constexpr std::int32_t kPoints = 10'000'000;
constexpr int kWidth = 1000;
constexpr int kHeight = 700;
const Rect kPlot{0, 0, kWidth, kHeight};

// bench_series.h's series, in blue.
PlotObject& series() {
    static std::unique_ptr<PlotObject> object = [] {
        auto o = makeBenchSeries(kPoints);
        o->color = makeColor(20, 90, 200);
        return o;
    }();
    return *object;
}

struct YRange {
    double low, high;
};

YRange yRange() {
    static const YRange range = [] {
        const PlotObject& o = series();
        YRange r{o.points.y(0), o.points.y(0)};
        for (std::int32_t i = 0; i < kPoints; ++i) {
            r.low = std::min(r.low, o.points.y(i));
            r.high = std::max(r.high, o.points.y(i));
        }
        return r;
    }();
    return range;
}

enum class View { Full, Thousandth };

void setView(View view) {
    ProcessValues& pv = processValues();
    pv = ProcessValues{};
    inputs = PaintInputs{};
    const YRange y = yRange();
    const double span = kPoints - 1.0;
    if (view == View::Full)
        inputs.window = DrawWindow{-0.002 * span, span * 1.001, y.low, y.high};
    else
        inputs.window = DrawWindow{0.37 * span, 0.37 * span + span / 1000, y.low, y.high};
    pv.lastLoadExtents.xMin = 0;
}

// Per-iteration seconds of the walk rows, by scenario name, for the ratio on the columns row.
std::map<std::string, double>& walkSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// How the object is drawn beyond its type: the dot size (medium dots are 4 pixels across),
// and a printed page's pen scale with the page's plot rectangle (pens that many times wider).
struct Look {
    std::int32_t dotSize = kDotSmall;
    int penScale = 1;
    Rect plot = kPlot;
};

void paint(benchmark::State& state, std::int32_t type, View view, bool columns, bool firstPaint,
           const std::string& scenario, const Look& look = Look{}) {
    PlotObject& o = series();
    o.type = type;
    o.dotSize = look.dotSize;
    setView(view);
    inputs.penScale = look.penScale;
    setReductionMode(columns ? ReductionMode::Automatic : ReductionMode::Never);
    QImage image(look.plot.right, look.plot.bottom, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas dc(painter);
    ClipScope clip(dc, look.plot);
    drawObject(o, dc, look.plot, inputs);  // the summaries exist from here on, unless dropped below

    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (firstPaint) o.points.dropSummary();
        drawObject(o, dc, look.plot, inputs);
    }
    const double perPaint =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() /
        static_cast<double>(state.iterations());

    state.counters["points_walked"] = o.lastDrawn - o.firstDrawn + 1;
    if (!columns) {
        walkSeconds()[scenario] = perPaint;
    } else {
        const auto walk = walkSeconds().find(scenario);
        if (walk != walkSeconds().end())
            state.counters["walk_over_columns"] = walk->second / perPaint;
        state.counters["summary_bytes_per_point"] = static_cast<double>(summaryBytes(o)) / kPoints;
    }
    setReductionMode(ReductionMode::Automatic);
}

void BM_LineFull(benchmark::State& state) {
    paint(state, kLine, View::Full, state.range(0) == 1, false, "line full");
}
void BM_DotsFull(benchmark::State& state) {
    paint(state, kDots, View::Full, state.range(0) == 1, false, "dots full");
}
void BM_LineThousandth(benchmark::State& state) {
    paint(state, kLine, View::Thousandth, state.range(0) == 1, false, "line thousandth");
}
void BM_DotsThousandth(benchmark::State& state) {
    paint(state, kDots, View::Thousandth, state.range(0) == 1, false, "dots thousandth");
}
void BM_MediumDotsFull(benchmark::State& state) {
    Look look;
    look.dotSize = kDotMedium;
    paint(state, kDots, View::Full, state.range(0) == 1, false, "medium dots full", look);
}
// The plot of an A4 page at 600 dots an inch, landscape: pens 4 times as wide.
void BM_PrintedLineFull(benchmark::State& state) {
    Look look;
    look.penScale = 4;
    look.plot = Rect{210, 148, 6806, 4812};
    paint(state, kLine, View::Full, state.range(0) == 1, false, "printed line full", look);
}
void BM_LineFullFirstPaint(benchmark::State& state) {
    paint(state, kLine, View::Full, true, true, "line full first");
}

VEXIL_BOTH_WAYS(BM_LineFull);
VEXIL_BOTH_WAYS(BM_DotsFull);
VEXIL_BOTH_WAYS(BM_LineThousandth);
VEXIL_BOTH_WAYS(BM_DotsThousandth);
VEXIL_BOTH_WAYS(BM_MediumDotsFull);
VEXIL_BOTH_WAYS(BM_PrintedLineFull);
BENCHMARK(BM_LineFullFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

VEXIL_QT_BENCHMARK_MAIN()
