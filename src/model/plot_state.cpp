#include "model/plot_state.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "model/plot_types.h"
#include "model/process_values.h"
#include "util/numeric.h"

namespace {

void setSentinels(ViewWindow& v) {
    v.xFrom = DBL_MAX;
    v.yFrom = DBL_MAX;
    v.xTo = -DBL_MAX;
    v.yTo = -DBL_MAX;
}

// A range of zero width (every value the same, or a single point) would leave the full view
// without a scale, and nothing would be drawn. It is widened around its value before the
// borders' margins, so the points show across the middle of the view.
struct Widening {
    double below, above;
};

void widenFlatRange(double& from, double& to, Widening w) {
    if (from != to || !std::isfinite(from)) return;
    from -= w.below;
    to += w.above;
}

// Plain numbers are widened by 1 % of the value on each side, or by 1 on each side of 0:
// y values all 5 give 4.95 .. 5.05, all 0 give -1 .. 1.
Widening flatWidening(double value) {
    const double half = value == 0 ? 1 : std::fabs(value) * 0.01;
    return {half, half};
}

constexpr double kSecondsPerDay = 24 * 60 * 60;
constexpr double kMicrosecondsPerSecond = 1e6;

// An x axis whose values have a unit a user reads is widened by that unit instead (1 % of a
// date of 2024 is some 197 days; of noon, 7 minutes; of midnight, 1 microsecond).
// Dates are seconds since 1970 at the day's midnight, and a date axis with grid lines draws
// each point half a day on, in the middle of its day: the day itself and one day on each
// side, 06/15 giving 06/14 00:00 .. 06/17 00:00 with the points drawn at its centre.
// Times of day are microseconds since midnight, whichever detail the file wrote them in:
// one second on each side, 12:00:00 giving 11:59:59 .. 12:00:01.
Widening flatXWidening(double value, std::int32_t xStyle) {
    switch (xStyle) {
        case kXDate:
            return {kSecondsPerDay, 2 * kSecondsPerDay};
        case kXTime:
            return {kMicrosecondsPerSecond, kMicrosecondsPerSecond};
        default:
            return flatWidening(value);
    }
}

}  // namespace

PlotState::PlotState() {
    ProcessValues& pv = processValues();
    for (PlotObject& o : objects) {
        o.initialise();
        pv.lastLoadExtents = LoadExtents{};
        pv.yCeiling = kNoYCeiling;
        pv.yFloor = kNoYFloor;
    }
    dataXMin = dataYMin = DBL_MAX;
    dataXMax = dataYMax = -DBL_MAX;
    reset();
}

void PlotState::reset() {
    setSentinels(view);
    dataXMin = dataYMin = DBL_MAX;
    dataXMax = dataYMax = -DBL_MAX;
    xMaxSetting = yMaxSetting = -DBL_MAX;
    xMinSetting = yMinSetting = DBL_MAX;
    xBorder = yBorder = 0;
    windowWidth = windowHeight = 0;
    objectCount = 0;
    totalPoints = 0;
    printRequests = 0;
    exitRequests = 0;
    sizeCircles = 0;
    xGridLines = 6;
    yGridLines = 5;
    axisColor = makeColor(1, 1, 1);
    gridColor = makeColor(200, 200, 200);
    backgroundColor = makeColor(240, 240, 240);
    textColor = makeColor(200, 20, 20);
    xStyle = kXFloat;
    xStyleFixed = 0;
    dataFiles.clear();
    takeUpClaims.clear();
    keptFiles.clear();
    streamSources.clear();
    for (int k = 0; k < kLoadMark; ++k)
        marks[static_cast<std::size_t>(k)].set = 0;
}

void PlotState::clearObjects() {
    for (int i = 0; i < objectCount; ++i)
        object(i).initialise();
    if (objectCount > 0) reading = ReadScratch{};
    objectCount = 0;
    ViewMark& m = marks[kLoadMark];
    m.xFrom = view.xFrom;
    m.xTo = view.xTo;
    m.yFrom = view.yFrom;
    m.yTo = view.yTo;
    m.set = 1;
    setSentinels(view);
    dataXMin = dataYMin = DBL_MAX;
    dataXMax = dataYMax = -DBL_MAX;
}

void PlotState::fitExtents() {
    if (xMaxSetting > dataXMax) dataXMax = xMaxSetting;
    if (yMaxSetting != -DBL_MAX) dataYMax = yMaxSetting;  // replaces, even when smaller
    if (dataXMin > xMinSetting) dataXMin = xMinSetting;
    if (dataYMin > yMinSetting) dataYMin = yMinSetting;

    double x1 = dataXMax + xBorder, x0 = dataXMin - xBorder;
    double y1 = dataYMax + yBorder, y0 = dataYMin - yBorder;
    widenFlatRange(x0, x1, flatXWidening(x0, xStyle));
    widenFlatRange(y0, y1, flatWidening(y0));
    const double mx = (x1 - x0) * 0.001;
    dataXMax = x1 + mx;
    dataXMin = x0 - 2 * mx;
    const double my = (y1 - y0) * 0.001;
    dataYMax = y1 + my;
    dataYMin = y0 - my;
    if (y0 >= 0 && y0 - my < 0) dataYMin = 0;  // a non-negative range never goes negative
}

void PlotState::guardAndFit() {
    // Strict comparisons: only the infinities of a fit of empty extents, not the sentinels.
    if (dataXMax < -DBL_MAX) dataXMax = 1;
    if (dataXMin > DBL_MAX) dataXMin = 0;
    if (dataYMax < -DBL_MAX) dataYMax = 1;
    if (dataYMin > DBL_MAX) dataYMin = 0;
    fitExtents();
}

void PlotState::takeLoadExtents(const DrawWindow& w) {
    ProcessValues& pv = processValues();
    dataXMin = w.xFrom;
    dataXMax = w.xTo;
    dataYMin = w.yFrom;
    dataYMax = w.yTo;
    pv.lastLoadExtents = {w.xFrom, w.xTo, w.yFrom, w.yTo};
}

void PlotState::mergeLoadExtents(const DrawWindow& w) {
    ProcessValues& pv = processValues();
    pv.lastLoadExtents = {w.xFrom, w.xTo, w.yFrom, w.yTo};
    dataXMin = std::min(dataXMin, w.xFrom);
    dataXMax = std::max(dataXMax, w.xTo);
    dataYMin = std::min(dataYMin, w.yFrom);
    dataYMax = std::max(dataYMax, w.yTo);
}

void PlotState::setDrawWindow(double xFrom, double xTo, double yFrom, double yTo) {
    reading.extents = {xFrom, xTo, yFrom, yTo};
}

void PlotState::applyBarBase() {
    const std::int32_t base = truncToInt32(processValues().xBarBase);
    for (int i = 0; i < objectCount; ++i)
        object(i).setBarBase(base);
}

void PlotState::setXStyleIfNoObjects(std::int32_t code) {
    if (objectCount == 0) setXStyle(code);
}

void PlotState::setXStyle(std::int32_t code) {
    xStyle = code;
    xStyleFixed = code;
}

bool PlotState::wasStream(const std::string& path) const {
    return std::find(streamSources.begin(), streamSources.end(), path) != streamSources.end();
}

void PlotState::noteStreamSource(const std::string& path) {
    if (!wasStream(path)) streamSources.push_back(path);
}
