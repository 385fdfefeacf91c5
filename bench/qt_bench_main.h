#pragma once

// What the benchmarks that paint with QtCanvas share: their main() and the pair of rows
// that times a drawing point by point and by pixel columns.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

// Arg 0: the walk, 1: by columns; the walk comes first so the columns row can show the ratio.
#define VEXIL_BOTH_WAYS(bench)          \
    BENCHMARK(bench)                    \
        ->ArgName("columns")            \
        ->Arg(0)                        \
        ->Arg(1)                        \
        ->Unit(benchmark::kMillisecond) \
        ->UseRealTime()

// QtCanvas picks fonts, which needs a GUI application; no display is needed.
#define VEXIL_QT_BENCHMARK_MAIN()                                         \
    int main(int argc, char** argv) {                                     \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))               \
            qputenv("QT_QPA_PLATFORM", "offscreen");                      \
        QGuiApplication app(argc, argv);                                  \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        return 0;                                                         \
    }
