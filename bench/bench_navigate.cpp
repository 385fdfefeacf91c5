// What moving around costs on one line object of 10 million points sorted by x, painted as
// the view paints it (renderPlot: background, frame, labels, the object) on 1000 x 700:
//
//   CrossHairMove     one mouse move of the cross-hair: both lines erased and drawn again by
//                     inverting pixels, the readout text rebuilt; the plot is not painted.
//                     Baseline row: the same two lines erased and drawn with a QPainter in
//                     RasterOp_NotDestination, no readout.
//   HoverMove         one mouse move with no button held and Position on Hover on: the
//                     position under the pointer put in the status bar, nothing drawn.
//   PanStep           one drag-pan step of 1 pixel and the repaint it asks for;
//   WheelZoom         one wheel notch (in and out by turns) and its repaint;
//   KeyZoom           one Insert or Delete (by turns) and its repaint.
// The repaint rows run point by point (/columns:0, the baseline) and by pixel columns
// (/columns:1, what the view uses); `walk_over_columns` on the columns row says how many
// times faster it is than the walk row of the same run.
//
//   make bench                                                 (all benchmarks)
//   build-bench/bench/bench_navigate                           (this one)
//   VEXIL_BENCH_POINTS=100000000 build-bench/bench/bench_navigate  (another count of points)
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/qt/image_invert.h"
#include "platform/qt/qt_canvas.h"
#include "qt_bench_main.h"
#include "render/frame_layout.h"
#include "render/line_reduction.h"
#include "render/overlay.h"
#include "render/render_plot.h"
#include "ui/navigation.h"
#include "ui/navigation_commands.h"
#include "ui/pointer_tools.h"
#include "ui/wheel_zoom.h"

namespace {

// The points of the series: 10 million, or VEXIL_BENCH_POINTS (1000 up to 2^31 - 2).
std::int32_t pointCount() {
    const char* asked = std::getenv("VEXIL_BENCH_POINTS");
    const long long n = asked ? std::atoll(asked) : 0;
    return n >= 1000 && n < 2147483647LL ? static_cast<std::int32_t>(n) : 10'000'000;
}
const std::int32_t kPoints = pointCount();
constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// x = 0, 1, 2, ...; y a triangle wave of period 4001 with a little noise from a fixed
// linear congruential sequence, so that neighbouring points fall on different pixels.
PlotState& plot() {
    static std::unique_ptr<PlotState> state = [] {
        auto s = std::make_unique<PlotState>();
        PlotObject& o = s->object(0);
        if (!o.resizePoints(kPoints)) std::abort();
        std::uint64_t seed = 7;
        for (std::int32_t i = 0; i < kPoints; ++i) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            const double noise = static_cast<double>(seed >> 40) / double(1 << 24) - 0.5;
            const int phase = i % 4001;
            const double tri = phase < 2000 ? phase : 4000 - phase;
            o.points.set(i, static_cast<double>(i), tri + 40 * noise, 0, 0, false);
        }
        o.pointCount = kPoints;
        o.type = kLine;
        o.color = makeColor(20, 90, 200);
        s->objectCount = 1;
        s->totalPoints = kPoints;
        s->dataXMin = -0.002 * kPoints;
        s->dataXMax = kPoints * 1.001;
        s->dataYMin = -25;
        s->dataYMax = 2025;
        return s;
    }();
    return *state;
}

struct Screen {
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QPainter painter{&image};
    QtCanvas canvas{painter};
    FrameLayout layout;
    ShownLayout shown;  // as the view keeps it after a paint

    void paint(PlotState& s) {
        renderPlot(s, layout, canvas, Rect{0, 0, kWidth, kHeight}, Surface::Screen);
        shown.plotRect = layout.plotRect;
        shown.topMargin = layout.topMargin;
    }
};

class ImageInverter : public PixelInverter {
  public:
    explicit ImageInverter(QImage& image) : image_(image) {}
    void invertRect(const Rect& r) override {
        invertImageRect(image_, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }

  private:
    QImage& image_;
};

// Puts the view on x from..to (fractions of the data), all y, and paints once.
void showRange(PlotState& s, Screen& screen, double from, double to) {
    s.view = {from * kPoints, s.dataYMin, to * kPoints, s.dataYMax};
    publishView(s);
    screen.paint(s);  // the plot rectangle, and the summaries, as after the first paint
}

std::map<std::string, double>& walkSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// Runs `step` then a repaint per iteration; the walk row records its time for the ratio.
template <typename Step>
void repaintAfter(benchmark::State& bench, const std::string& scenario, double from, double to,
                  Step step) {
    const bool columns = bench.range(0) == 1;
    PlotState& s = plot();
    Screen screen;
    setReductionMode(columns ? ReductionMode::Automatic : ReductionMode::Never);
    showRange(s, screen, from, to);
    int turn = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : bench) {
        step(s, screen.shown, turn++);
        screen.paint(s);
    }
    const double perStep =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() /
        static_cast<double>(bench.iterations());
    if (!columns) {
        walkSeconds()[scenario] = perStep;
    } else if (auto walk = walkSeconds().find(scenario); walk != walkSeconds().end()) {
        bench.counters["walk_over_columns"] = walk->second / perStep;
    }
    setReductionMode(ReductionMode::Automatic);
}

void BM_PanStep(benchmark::State& bench) {
    // A fifth of the data in view; one pixel right, then back.
    repaintAfter(bench, "pan", 0.4, 0.6, [](PlotState& s, const ShownLayout& shown, int turn) {
        const double pixel = (s.view.xTo - s.view.xFrom) / shown.plotRect.width();
        panX(s, turn % 2 ? -pixel : pixel);
    });
}

void BM_WheelZoom(benchmark::State& bench) {
    WheelAccumulator wheel;
    repaintAfter(bench, "wheel", 0.0, 1.0, [&wheel](PlotState& s, const ShownLayout&, int turn) {
        wheelZoom(s, wheel, turn % 2 ? -kWheelNotch : kWheelNotch, false, false);
    });
}

void BM_KeyZoom(benchmark::State& bench) {
    repaintAfter(bench, "key", 0.0, 1.0, [](PlotState& s, const ShownLayout&, int turn) {
        runNavigationCommand(s, turn % 2 ? kCmdZoomOut : kCmdZoomIn);
    });
}

// The cross-hair moves one pixel diagonally and back, so both lines move every time.
void BM_CrossHairMove(benchmark::State& bench) {
    PlotState& s = plot();
    Screen screen;
    showRange(s, screen, 0.0, 1.0);
    ImageInverter inverter(screen.image);
    PointerState pointer;
    const int x = kWidth / 2, y = kHeight / 2;
    startPointer(s, screen.shown, pointer, inverter, kPointerCrossHair, x, y);
    int turn = 0;
    for (auto _ : bench) {
        const int d = turn++ % 2 ? 0 : 1;
        movePointer(s, screen.shown, pointer, inverter, x + d, y + d);
    }
    releasePointer(s, screen.shown, pointer, inverter, x, y);
}

// Position on Hover: arithmetic on the view and one text, whatever the number of points.
void BM_HoverMove(benchmark::State& bench) {
    PlotState& s = plot();
    Screen screen;
    showRange(s, screen, 0.0, 1.0);
    ImageInverter inverter(screen.image);
    PointerState pointer;
    setPositionOnHover(pointer, true);
    const int x = kWidth / 2, y = kHeight / 2;
    int turn = 0;
    for (auto _ : bench) {
        const int d = turn++ % 2 ? 0 : 1;
        movePointer(s, screen.shown, pointer, inverter, x + d, y + d);
    }
}

void BM_CrossHairMoveBaseline(benchmark::State& bench) {
    PlotState& s = plot();
    Screen screen;
    showRange(s, screen, 0.0, 1.0);
    const Rect& p = screen.shown.plotRect;
    QPainter& painter = screen.painter;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 0));
    int x = kWidth / 2, y = kHeight / 2;
    auto lines = [&] {
        painter.drawLine(x, p.top, x, p.bottom - 1);
        painter.drawLine(p.left, y, p.right - 1, y);
    };
    lines();
    int turn = 0;
    for (auto _ : bench) {
        lines();
        const int d = turn++ % 2 ? -1 : 1;
        x += d;
        y += d;
        lines();
    }
    painter.restore();
}

BENCHMARK(BM_CrossHairMoveBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CrossHairMove)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMicrosecond)->UseRealTime();
VEXIL_BOTH_WAYS(BM_PanStep);
VEXIL_BOTH_WAYS(BM_WheelZoom);
VEXIL_BOTH_WAYS(BM_KeyZoom);

}  // namespace

VEXIL_QT_BENCHMARK_MAIN()
