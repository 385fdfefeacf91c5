// Loading cost: a generated file of 10 million lines read into one object, beside a baseline
// in the same run that reads the same file with one read and converts both columns with
// std::from_chars. Reports MB/s and the bytes held per point, and times the whole program:
// vexil-render of the same file to a PNG. Whole programs against the baseline program, timed
// from outside: bench/whole-programs.
//
//   build-bench/bench/bench_load                 (VEXIL_BENCH_LINES=1000000 for a quick run)
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cmdfile/command_file.h"
#include "input/load_diagnostics.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/qt/large_pages.h"
#include "support/capturing_host.h"
#include "support/read_command_file.h"

namespace fs = std::filesystem;

namespace {

// Seconds per iteration of each benchmark, for the ratios printed at the end.
std::map<std::string, double>& secondsOf() {
    static std::map<std::string, double> seconds;
    return seconds;
}

void note(benchmark::State& st, const char* name, std::chrono::steady_clock::time_point start) {
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    secondsOf()[name] = total / static_cast<double>(st.iterations());
}

long lineCount() {
    const char* n = std::getenv("VEXIL_BENCH_LINES");
    return n ? std::atol(n) : 10000000L;
}

fs::path dataFolder() {
    fs::path p = fs::temp_directory_path() / "vexil-bench";
    fs::create_directories(p);
    return p;
}

// A file of lineCount() lines "X Y", generated once and kept: X as `writeX` writes line i,
// Y a random walk with three decimals.
fs::path generated(const std::string& name, unsigned seed,
                   const std::function<int(char*, std::size_t, long)>& writeX) {
    const fs::path path = dataFolder() / (name + "-" + std::to_string(lineCount()) + ".dat");
    if (fs::exists(path)) return path;
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> step(-500, 500);
    std::string out;
    out.reserve(static_cast<std::size_t>(lineCount()) * 26);
    long y = 500000;
    char buf[64];
    for (long i = 0; i < lineCount(); ++i) {
        y += step(rng);
        int n = writeX(buf, sizeof buf, i);
        n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), " %s%ld.%03ld\n",
                           y < 0 ? "-" : "", std::labs(y) / 1000, std::labs(y) % 1000);
        out.append(buf, static_cast<std::size_t>(n));
    }
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

// Two float columns, x rising by 0.001 (about 18 bytes a line).
fs::path floatFile() {
    return generated("float", 42, [](char* buf, std::size_t room, long i) {
        return std::snprintf(buf, room, "%ld.%03ld", i / 1000, i % 1000);
    });
}

// Times of day HH:MM:SS.ffffff from 08:00, 3 microseconds apart, and a float.
fs::path timeFile() {
    return generated("time", 7, [](char* buf, std::size_t room, long i) {
        const long us = 8L * 3600 * 1000000 + i * 3;
        const long s = us / 1000000;
        return std::snprintf(buf, room, "%02ld:%02ld:%02ld.%06ld", s / 3600, s / 60 % 60, s % 60,
                             us % 1000000);
    });
}

// Loads `commandFile` (which reads `data`) once per iteration into one state.
void timeLoad(benchmark::State& st, const fs::path& commandFile, const fs::path& data,
              const char* name) {
    ScopedCapturingHost host;
    auto state = std::make_unique<PlotState>();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : st) {
        processValues() = ProcessValues{};
        loadDiagnostics().clear();
        readCommandFileAt(*state, commandFile.string());
    }
    note(st, name, start);
    const PlotObject& o = state->object(0);
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) *
                         static_cast<int64_t>(fs::file_size(data)));
    st.counters["points"] = o.pointCount;
    st.counters["bytesPerPoint"] =
        o.pointCount ? static_cast<double>(o.points.bytesHeld()) / o.pointCount : 0;
    if (!host.boxes.empty()) st.SkipWithError(host.boxes[0].text.c_str());
}

// A command file of one `plot` line that names the data file.
void loadThroughCommandFile(benchmark::State& st, const fs::path& data, const char* xWord,
                            const char* name) {
    const fs::path cmd = dataFolder() / "load.cmd";
    std::ofstream(cmd) << xWord << "\nplot " << data.string() << " line\n";
    timeLoad(st, cmd, data, name);
}

// The file given in place of a command file: read as a data section of the command file.
void loadAsCommandFile(benchmark::State& st, const fs::path& data) {
    timeLoad(st, data, data, "float as command file");
}

// The bar: one read of the whole file, then from_chars of both columns into two arrays. Like
// the load under test, which keeps its state's arrays from one iteration to the next, it keeps
// its buffer and arrays: neither side pays for fresh pages, and the buffer is never zero-filled.
void baselineFromChars(benchmark::State& st, const fs::path& data, const char* name) {
    const auto size = static_cast<std::size_t>(fs::file_size(data));
    std::unique_ptr<char[]> text(new char[size]);
    std::vector<double> xs;
    std::vector<double> ys;
    xs.reserve(static_cast<std::size_t>(lineCount()));
    ys.reserve(static_cast<std::size_t>(lineCount()));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : st) {
        std::FILE* f = std::fopen(data.string().c_str(), "rb");
        const std::size_t got = std::fread(text.get(), 1, size, f);
        std::fclose(f);
        xs.clear();
        ys.clear();
        const char* p = text.get();
        const char* end = p + got;
        while (p < end) {
            double x = 0, y = 0;
            auto r = std::from_chars(p, end, x);
            p = r.ptr + 1;
            r = std::from_chars(p, end, y);
            p = r.ptr + 1;
            xs.push_back(x);
            ys.push_back(y);
        }
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
    }
    note(st, name, start);
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(size));
}

// The whole program, from start to the PNG written: what a user waits for.
void BM_RenderProgramToPng(benchmark::State& st) {
    const fs::path cmd = dataFolder() / "render.cmd";
    std::ofstream(cmd) << "plot " << floatFile().string() << " line\n";
    const std::string command =
        std::string("QT_QPA_PLATFORM=offscreen " VEXIL_BINARY_DIR "/vexil-render ") + cmd.string() +
        " " + (dataFolder() / "render.png").string() + " 2>/dev/null";
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : st)
        if (std::system(command.c_str()) != 0) st.SkipWithError("vexil-render failed");
    note(st, "vexil-render to PNG", start);
}

void BM_BaselineFromChars(benchmark::State& st) {
    baselineFromChars(st, floatFile(), "baseline");
}
void BM_LoadFloatPlotLine(benchmark::State& st) {
    loadThroughCommandFile(st, floatFile(), "xfloat", "float plot line");
}
void BM_LoadFloatAsCommandFile(benchmark::State& st) {
    loadAsCommandFile(st, floatFile());
}
void BM_LoadTimePlotLine(benchmark::State& st) {
    loadThroughCommandFile(st, timeFile(), "xtime", "time plot line");
}

}  // namespace

BENCHMARK(BM_BaselineFromChars)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadFloatPlotLine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadFloatAsCommandFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadTimePlotLine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderProgramToPng)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    installLargePageAdvice();  // as the programs do
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The goal: every load in no more time than the one-read from_chars baseline.
    const auto& s = secondsOf();
    const auto base = s.find("baseline");
    if (base == s.end() || base->second <= 0) return 0;
    std::printf("\nload time / one-read from_chars baseline (goal <= 1.00, at most 1.25):\n");
    for (const auto& [name, seconds] : s)
        if (name != "baseline") std::printf("  %-24s %.2f\n", name.c_str(), seconds / base->second);
    return 0;
}
