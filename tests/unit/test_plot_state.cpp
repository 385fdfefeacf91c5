#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

#include "model/plot_state.h"
#include "model/process_values.h"
#include "util/large_blocks.h"

namespace {

class PlotStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        state = std::make_unique<PlotState>();
    }
    // Data extents as a load would leave them before the fit.
    void setData(double x0, double x1, double y0, double y1) {
        state->dataXMin = x0;
        state->dataXMax = x1;
        state->dataYMin = y0;
        state->dataYMax = y1;
    }
    std::unique_ptr<PlotState> state;
};

TEST_F(PlotStateTest, ConstructionGivesDefaultsAndSentinels) {
    const PlotState& s = *state;
    EXPECT_EQ(s.objectCount, 0);
    EXPECT_EQ(s.xStyle, kXFloat);
    EXPECT_EQ(s.xStyleFixed, 0);
    EXPECT_EQ(s.xGridLines, 6);
    EXPECT_EQ(s.yGridLines, 5);
    EXPECT_EQ(s.dataXMin, DBL_MAX);
    EXPECT_EQ(s.dataXMax, -DBL_MAX);
    EXPECT_EQ(s.view.xFrom, DBL_MAX);
    EXPECT_EQ(s.view.yTo, -DBL_MAX);
    EXPECT_EQ(s.xMaxSetting, -DBL_MAX);
    EXPECT_EQ(s.xMinSetting, DBL_MAX);
    EXPECT_EQ(s.backgroundColor, makeColor(240, 240, 240));
    EXPECT_EQ(s.textColor, makeColor(200, 20, 20));

    const PlotObject& o = s.object(kMaxObjects - 1);
    EXPECT_EQ(o.type, kDots);
    EXPECT_EQ(o.color, makeColor(1, 1, 1));
    EXPECT_EQ(o.xColumn, 1);
    EXPECT_EQ(o.yColumn, 2);
    EXPECT_EQ(o.sizeColumn, kNoColumn);
    EXPECT_EQ(o.colorColumn, kNoColumn);
    EXPECT_EQ(o.barBase, -9999999);
    EXPECT_EQ(o.visible, 1);
    EXPECT_EQ(o.lastX, -DBL_MAX);
    EXPECT_EQ(o.pointCapacity, 0);

    const ProcessValues& pv = processValues();
    EXPECT_EQ(s.reading.xStyle, kXTime);
    EXPECT_EQ(pv.yCeiling, 999999999);
    EXPECT_EQ(pv.yFloor, -999999999);
    EXPECT_EQ(s.reading.extents.xFrom, DBL_MAX);
    EXPECT_EQ(s.reading.extents.xTo, -DBL_MAX);
}

struct FitCase {
    const char* name;
    double x0, x1, y0, y1;
    double xBorder, yBorder;
    double xMaxSetting, yMaxSetting, xMinSetting, yMinSetting;
    double wantX0, wantX1, wantY0, wantY1;
    std::int32_t xStyle = kXFloat;
};

// Shown by GoogleTest for each case.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class FitExtents : public PlotStateTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitExtents, OneFit) {
    const FitCase& c = GetParam();
    setData(c.x0, c.x1, c.y0, c.y1);
    state->xBorder = c.xBorder;
    state->yBorder = c.yBorder;
    state->xMaxSetting = c.xMaxSetting;
    state->yMaxSetting = c.yMaxSetting;
    state->xMinSetting = c.xMinSetting;
    state->yMinSetting = c.yMinSetting;
    state->xStyle = c.xStyle;
    state->fitExtents();
    // Dates and times are large numbers: a few of their last bits may differ.
    const auto near = [](double want) { return std::max(1e-9, std::fabs(want) * 1e-15); };
    EXPECT_NEAR(state->dataXMin, c.wantX0, near(c.wantX0)) << c.name;
    EXPECT_NEAR(state->dataXMax, c.wantX1, near(c.wantX1)) << c.name;
    EXPECT_NEAR(state->dataYMin, c.wantY0, near(c.wantY0)) << c.name;
    EXPECT_NEAR(state->dataYMax, c.wantY1, near(c.wantY1)) << c.name;
}

constexpr double N = -DBL_MAX;          // a maximum setting not given
constexpr double P = DBL_MAX;           // a minimum setting not given
constexpr double kJune15 = 1718409600;  // 2024-06-15 00:00 UTC, in seconds since 1970
constexpr double kNoon = 43200e6;       // 12:00:00, in microseconds since midnight

INSTANTIATE_TEST_SUITE_P(
    Cases, FitExtents,
    ::testing::Values(
        // The left margin is twice the right one.
        FitCase{"x 0..100 no border", 0, 100, 10, 20, 0, 0, N, N, P, P, -0.2, 100.1, 9.99, 20.01},
        // ymax replaces the data maximum even when smaller; xmax only widens.
        FitCase{"ymax below data", 0, 10, 0, 10, 0, 0, N, 5, P, P, -0.02, 10.01, 0, 5.005},
        FitCase{"xmax below data", 0, 10, 0, 10, 0, 0, 5, N, P, P, -0.02, 10.01, 0, 10.01},
        FitCase{"xmax above data", 0, 10, 0, 10, 0, 0, 20, N, P, P, -0.04, 20.02, 0, 10.01},
        FitCase{"xmin/ymin widen", 5, 10, 5, 10, 0, 0, N, N, 0, 0, -0.02, 10.01, 0, 10.01},
        // A non-negative y range keeps a minimum of 0; a negative one gets its margin.
        FitCase{"y 0..100 stays 0", 0, 1, 0, 100, 0, 0, N, N, P, P, -0.002, 1.001, 0, 100.1},
        FitCase{"y -10..100", 0, 1, -10, 100, 0, 0, N, N, P, P, -0.002, 1.001, -10.11, 100.11},
        FitCase{"borders", 0, 100, 0, 100, 10, 10, N, N, P, P, -10.24, 110.12, -10.12, 110.12},
        // Regression: equal y values (or a single point) gave a view of zero height (and
        // equal x one of zero width), which has no scale, and nothing was drawn. The range
        // is widened by 1 % of the value on each side (1 around 0), then gets its margins.
        FitCase{"y all 5", 0, 10, 5, 5, 0, 0, N, N, P, P, -0.02, 10.01, 4.9499, 5.0501},
        FitCase{"y all 0", 0, 10, 0, 0, 0, 0, N, N, P, P, -0.02, 10.01, -1.002, 1.002},
        FitCase{"y all -200", 0, 10, -200, -200, 0, 0, N, N, P, P, -0.02, 10.01, -202.004,
                -197.996},
        FitCase{"one point", 300, 300, 7, 7, 0, 0, N, N, P, P, 296.988, 303.006, 6.92986, 7.07014},
        // An x axis with a unit a user reads widens by it: a date (seconds since 1970; 1 % was
        // some 197 days) to its day and one day on each side, drawn at noon, the centre; a
        // time of day (microseconds) by a second on each side. y, and integers on x, keep
        // 1 %. Width 259200 s: margins 259.2 and 518.4.
        FitCase{"xdate one day", kJune15, kJune15, 5, 5, 0, 0, N, N, P, P, 1718322681.6,
                1718582659.2, 4.9499, 5.0501, kXDate},
        // Noon, 43200 s: 11:59:59 .. 12:00:01, width 2e6 us, margins 2000 and 4000 us.
        FitCase{"xtime noon", kNoon, kNoon, 0, 10, 0, 0, N, N, P, P, 43198996000, 43201002000, 0,
                10.01, kXTime},
        FitCase{"xtime midnight", 0, 0, 0, 10, 0, 0, N, N, P, P, -1004000, 1002000, 0, 10.01,
                kXTime},
        FitCase{"xint one point", 300, 300, 7, 7, 0, 0, N, N, P, P, 296.988, 303.006, 6.92986,
                7.07014, kXInt},
        // A border already gives the range a width: no widening.
        FitCase{"y all 5, yborder 1", 0, 10, 5, 5, 0, 1, N, N, P, P, -0.02, 10.01, 3.998, 6.002}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
        return "case" + std::to_string(info.index);
    });

TEST_F(PlotStateTest, EveryFitWidensAgain) {
    setData(0, 100, 0, 100);
    state->fitExtents();
    state->fitExtents();
    // Second fit: range 100.3 gives margins 0.1003 and 0.2006.
    EXPECT_NEAR(state->dataXMax, 100.1 + 0.1003, 1e-9);
    EXPECT_NEAR(state->dataXMin, -0.2 - 0.2006, 1e-9);
}

TEST_F(PlotStateTest, GuardTurnsInfinitiesOfAnEmptyFitIntoZeroAndOne) {
    // A fit of untouched extents overflows to infinities...
    state->fitExtents();
    EXPECT_TRUE(std::isinf(state->dataXMax) && state->dataXMax < 0);
    EXPECT_TRUE(std::isinf(state->dataXMin) && state->dataXMin > 0);
    // ... which the guard turns into 1 and 0 before fitting again.
    state->guardAndFit();
    EXPECT_NEAR(state->dataXMin, -0.002, 1e-12);
    EXPECT_NEAR(state->dataXMax, 1.001, 1e-12);
    EXPECT_EQ(state->dataYMin, 0);
    EXPECT_NEAR(state->dataYMax, 1.001, 1e-12);
}

TEST_F(PlotStateTest, GuardLeavesTheSentinelsThemselves) {
    // The comparisons are strict: the sentinels are not infinities, so they stay and the fit
    // then overflows them.
    state->guardAndFit();
    EXPECT_TRUE(std::isinf(state->dataXMax));
    EXPECT_TRUE(std::isinf(state->dataXMin));
}

TEST_F(PlotStateTest, ClearObjectsSavesTheViewInTheLoadMarkAndResetUnsetsUserMarks) {
    state->view = {1, 2, 3, 4};
    state->marks[5] = {1, 10, 20, 30, 40};
    state->objectCount = 2;
    state->object(0).type = kLine;
    state->object(1).title = "two";
    state->object(2).type = kBars;  // beyond objectCount: not touched
    state->reading.untitledCounter = 7;

    state->clearObjects();
    EXPECT_EQ(state->objectCount, 0);
    EXPECT_EQ(state->object(0).type, kDots);
    EXPECT_TRUE(state->object(1).title.empty());
    EXPECT_EQ(state->object(2).type, kBars);
    EXPECT_EQ(state->reading.untitledCounter, 0);
    const ViewMark& m = state->marks[kLoadMark];
    EXPECT_EQ(m.set, 1);
    EXPECT_EQ(m.xFrom, 1);
    EXPECT_EQ(m.xTo, 3);
    EXPECT_EQ(m.yFrom, 2);
    EXPECT_EQ(m.yTo, 4);
    EXPECT_EQ(state->view.xFrom, DBL_MAX);

    state->reset();
    EXPECT_EQ(state->marks[5].set, 0);
    EXPECT_EQ(state->marks[5].xTo, 20);  // the rectangle stays
    EXPECT_EQ(state->marks[kLoadMark].set, 1);
}

TEST_F(PlotStateTest, ResetKeepsProcessValues) {
    processValues().ySigDigits = 2;
    processValues().yCeiling = 100;
    processValues().drawSizeCircles = 1;
    state->xGridLines = 12;
    state->backgroundColor = 0x123456;
    state->xStyle = kXTime;
    state->xStyleFixed = kXTime;
    state->reset();
    EXPECT_EQ(state->xGridLines, 6);
    EXPECT_EQ(state->backgroundColor, makeColor(240, 240, 240));
    EXPECT_EQ(state->xStyle, kXFloat);
    EXPECT_EQ(state->xStyleFixed, 0);
    EXPECT_EQ(processValues().ySigDigits, 2);
    EXPECT_EQ(processValues().yCeiling, 100);
    EXPECT_EQ(processValues().drawSizeCircles, 1);
}

TEST_F(PlotStateTest, InitialiseKeepsPointMemory) {
    PlotObject& o = state->object(0);
    ASSERT_TRUE(o.resizePoints(10));
    o.points.set(0, 1, 2, 0, 0, false);
    o.pointCount = 1;
    o.initialise();
    EXPECT_EQ(o.pointCount, 0);
    EXPECT_EQ(o.pointCapacity, 10);
    EXPECT_EQ(o.points.capacity(), 10);
}

TEST_F(PlotStateTest, LoadExtentsAreTakenOrMerged) {
    const DrawWindow running{1, 9, -2, 3};
    setData(-5, 5, -5, 5);
    state->takeLoadExtents(running);
    EXPECT_EQ(state->dataXMin, 1);
    EXPECT_EQ(state->dataXMax, 9);
    EXPECT_EQ(state->dataYMin, -2);
    EXPECT_EQ(state->dataYMax, 3);
    EXPECT_EQ(processValues().lastLoadExtents.xMin, 1);
    EXPECT_EQ(processValues().lastLoadExtents.yMax, 3);

    setData(-5, 5, -5, 5);
    state->mergeLoadExtents(running);
    EXPECT_EQ(state->dataXMin, -5);
    EXPECT_EQ(state->dataXMax, 9);
    EXPECT_EQ(state->dataYMin, -5);
    EXPECT_EQ(state->dataYMax, 5);
}

TEST_F(PlotStateTest, XStyleChangesOnlyWithoutObjectsUnlessForced) {
    state->setXStyleIfNoObjects(kXTime);
    EXPECT_EQ(state->xStyle, kXTime);
    EXPECT_EQ(state->xStyleFixed, kXTime);
    state->objectCount = 1;
    state->setXStyleIfNoObjects(kXDate);
    EXPECT_EQ(state->xStyle, kXTime);
    state->setXStyle(kXDate);
    EXPECT_EQ(state->xStyle, kXDate);
    EXPECT_EQ(state->xStyleFixed, kXDate);
}

TEST_F(PlotStateTest, BarBaseIsTheTruncatedProcessValue) {
    processValues().xBarBase = -12.9;
    state->objectCount = 2;
    state->applyBarBase();
    EXPECT_EQ(state->object(0).barBase, -12);
    EXPECT_EQ(state->object(1).barBase, -12);
    EXPECT_EQ(state->object(2).barBase, -9999999);
}

TEST_F(PlotStateTest, ToggleVisible) {
    PlotObject& o = state->object(0);
    o.setVisible(5);
    o.toggleVisible();
    EXPECT_EQ(o.getVisible(), 0);
    o.toggleVisible();
    EXPECT_EQ(o.getVisible(), 1);
}

TEST(PointStore, OptionalColumnsAppearOnFirstUseAndCapacityIsExact) {
    PointStore s;
    ASSERT_TRUE(s.resize(4));
    ASSERT_TRUE(s.set(0, 1, 2, 0, 0, false));
    EXPECT_FALSE(s.hasSizes());
    EXPECT_FALSE(s.hasColors());
    EXPECT_FALSE(s.keepsScreen());
    EXPECT_EQ(s.bytesHeld(), 4 * 16);
    s.setScreen(0, 5, 6);  // not kept without sizes
    EXPECT_EQ(s.screenX(0), 0);

    ASSERT_TRUE(s.set(1, 3, 4, 2.5, 0x0000FF, true));
    EXPECT_TRUE(s.hasSizes());
    EXPECT_TRUE(s.keepsScreen());
    EXPECT_EQ(s.size(0), 0);
    EXPECT_EQ(s.size(1), 2.5);
    EXPECT_EQ(s.color(0), 0u);
    EXPECT_EQ(s.color(1), 0x0000FFu);
    EXPECT_FALSE(s.newSegment(0));
    EXPECT_TRUE(s.newSegment(1));
    s.setScreen(1, 7, 8);
    EXPECT_EQ(s[1].screenX, 7);
    EXPECT_EQ(s[1].screenY, 8);

    ASSERT_TRUE(s.resize(100));
    EXPECT_EQ(s.capacity(), 100);
    EXPECT_EQ(s.x(1), 3);
    EXPECT_EQ(s.size(1), 2.5);
    EXPECT_EQ(s.size(50), 0);  // new slots of optional columns read 0
    ASSERT_TRUE(s.resize(2));
    EXPECT_EQ(s.capacity(), 2);
    EXPECT_EQ(s.y(1), 4);
    ASSERT_TRUE(s.resize(0));
    EXPECT_EQ(s.capacity(), 0);
}

}  // namespace

namespace {

std::size_t advisedBytes = 0;
void recordAdvice(void*, std::size_t bytes) {
    advisedBytes += bytes;
}

// The platform may back large point arrays with large pages; small ones are left alone.
TEST(PointStore, OnlyLargeArraysAreOfferedToThePlatform) {
    setLargeBlockAdvisor(&recordAdvice);
    advisedBytes = 0;
    PointStore small;
    ASSERT_TRUE(small.resize(1000));
    EXPECT_EQ(advisedBytes, 0u);
    PointStore large;
    const std::int32_t count = static_cast<std::int32_t>(kLargeBlockBytes / sizeof(double));
    ASSERT_TRUE(large.resize(count));
    EXPECT_EQ(advisedBytes, 2 * kLargeBlockBytes);  // x and y
    setLargeBlockAdvisor(nullptr);
}

}  // namespace
