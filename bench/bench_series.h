#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>

#include "model/plot_object.h"

// The series the drawing benchmarks draw and measure: x = 0, 1, 2, ...; y a slow random walk
// (steps of 0.1) with noise of 3 either way, so that nearly every point lies on another pixel
// than the one before, and one point in 200 a spike of up to 400 either way. The same series
// on every run.
inline std::unique_ptr<PlotObject> makeBenchSeries(std::int32_t points) {
    auto o = std::make_unique<PlotObject>();
    if (!o->resizePoints(points)) std::abort();
    std::mt19937_64 rng(20240607);
    std::normal_distribution<double> gauss(0.0, 1.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    double walk = 0;
    for (std::int32_t i = 0; i < points; ++i) {
        walk += 0.1 * gauss(rng);
        const double spike = (rng() % 200 == 0) ? 400 * unit(rng) : 0.0;
        o->points.set(i, static_cast<double>(i), walk + 3 * gauss(rng) + spike, 0, 0, false);
    }
    o->pointCount = points;
    return o;
}
