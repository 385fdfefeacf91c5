// Following a growing log: a data file of 10 million lines "X Y" that a writer extends by a
// thousand lines a second, shown in the window with View > Follow File Changes on. Rows:
//   full_reload        the whole file read again, as a reload used to: the baseline
//   take_up_1000       a thousand lines appended, then the live reload, which reads only them
//   take_up_and_paint  the same, then the followed view painted (1000 x 700, lines): what the
//                      window does at each update; /0 the view of the last 5000 lines, /1 the
//                      view of the whole file (every point drawn by pixel columns, whose
//                      summary of the points is made anew after each update)
// Each take-up row appends its thousand lines outside the timing; the file grows by them.
//
//   build-bench/bench/bench_live               (VEXIL_BENCH_LINES=1000000 for a quick run)
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/session.h"
#include "model/plot_state.h"
#include "platform/qt/large_pages.h"
#include "platform/qt/qt_canvas.h"
#include "qt_bench_main.h"
#include "render/frame_layout.h"
#include "render/render_plot.h"
#include "support/capturing_host.h"

namespace fs = std::filesystem;

namespace {

constexpr long kLinesPerUpdate = 1000;

long lineCount() {
    const char* n = std::getenv("VEXIL_BENCH_LINES");
    return n ? std::atol(n) : 10000000L;
}

// Line i of the log: x rises by one a line, y a saw-tooth with three decimals.
std::string logLines(long from, long count) {
    std::string out;
    out.reserve(static_cast<std::size_t>(count) * 20);
    char buf[64];
    for (long i = from; i < from + count; ++i) {
        const int n =
            std::snprintf(buf, sizeof buf, "%ld %ld.%03ld\n", i, (i * 7) % 1000, i % 1000);
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// One session showing the log at its end, shared by the rows (the file only grows).
struct Live {
    fs::path folder = fs::temp_directory_path() / "vexil-bench-live";
    fs::path log = folder / "log.dat";
    long lines = 0;
    ScopedCapturingHost host;
    PlotSession session;

    Live() {
        fs::create_directories(folder);
        {
            std::ofstream out(log, std::ios::binary | std::ios::trunc);
            const long block = 1000000;
            for (long i = 0; i < lineCount(); i += block)
                out << logLines(i, std::min(block, lineCount() - i));
        }
        lines = lineCount();
        const fs::path cmd = folder / "log.cmd";
        std::ofstream(cmd) << "plot " << log.string() << " lines\n";
        session.load(cmd.string(), ViewAfterLoad::Full);
        PlotState& s = session.state();
        s.view.xTo = s.dataXMax;  // the last 5000 lines, at the end: followed
        s.view.xFrom = s.dataXMax - 5000;
    }
    ~Live() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void grow() {
        std::ofstream(log, std::ios::binary | std::ios::app) << logLines(lines, kLinesPerUpdate);
        lines += kLinesPerUpdate;
    }
};

Live& live() {
    static Live l;
    return l;
}

void BM_FullReload(benchmark::State& st) {
    Live& l = live();
    for (auto _ : st)
        l.session.reload();
    st.counters["points"] = l.session.state().totalPoints;
}

void BM_TakeUp1000(benchmark::State& st) {
    Live& l = live();
    for (auto _ : st) {
        st.PauseTiming();
        l.grow();
        st.ResumeTiming();
        l.session.reloadAfterChange();
    }
    if (l.session.state().totalPoints != l.lines) st.SkipWithError("points missing");
    st.counters["points"] = l.session.state().totalPoints;
}

void BM_TakeUpAndPaint(benchmark::State& st) {
    Live& l = live();
    PlotState& s = l.session.state();
    if (st.range(0) == 1) {
        s.view.xFrom = s.dataXMin;
        s.view.xTo = s.dataXMax;
    } else {
        s.view.xTo = s.dataXMax;
        s.view.xFrom = s.dataXMax - 5000;
    }
    QImage image(1000, 700, QImage::Format_RGB32);
    FrameLayout layout;
    for (auto _ : st) {
        st.PauseTiming();
        l.grow();
        st.ResumeTiming();
        l.session.reloadAfterChange();
        QPainter painter(&image);
        QtCanvas dc(painter);
        renderPlot(s, layout, dc, Rect{0, 0, 1000, 700}, Surface::Screen);
    }
    if (s.view.xTo != s.dataXMax) st.SkipWithError("the view did not follow the end");
}

}  // namespace

BENCHMARK(BM_FullReload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_TakeUp1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);
BENCHMARK(BM_TakeUpAndPaint)
    ->ArgName("whole")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(100);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installLargePageAdvice();  // as the programs do
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
