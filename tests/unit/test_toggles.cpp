/*
 * Checks the toggles that change a PlotState or the process-wide ProcessValues. These cover
 * grid-line cycling, dot and line size cycling, size circles, raising and lowering the plot top,
 * and the ceiling/floor dialog with its pane. The TogglesTest fixture clears ProcessValues and
 * builds a fresh PlotState before each test, because those values outlive any one test. The
 * capturing host counts repaints and keeps the text last written to each pane. The ceiling/floor
 * pane text is also checked alone and across loads through a PlotSession.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/session.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "support/scripted_dialogs.h"
#include "temp_files.h"
#include "ui/toggles.h"

namespace {

class TogglesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ProcessValues is shared by the whole process, so a ceiling or size-circle flag set by
        // one test would otherwise carry into the next.
        processValues() = ProcessValues{};
        state = std::make_unique<PlotState>();
    }
    ScopedCapturingHost host;
    std::unique_ptr<PlotState> state;
};

TEST_F(TogglesTest, GridLinesCycleOffAtTheNinthPressAndBackAtTheTenth) {
    // From a fresh PlotState each press adds 2 to both counts; from 22 and 21 the ninth press
    // turns both off, and from 0 the next press starts again at 6 and 5, not at 2 and 1.
    const std::vector<std::pair<int, int>> expected = {{8, 7},   {10, 9},  {12, 11}, {14, 13},
                                                       {16, 15}, {18, 17}, {20, 19}, {22, 21},
                                                       {0, 0},   {6, 5},   {8, 7}};
    std::vector<std::pair<int, int>> got;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        cycleGridLines(*state);
        got.emplace_back(state->xGridLines, state->yGridLines);
    }
    EXPECT_EQ(got, expected);
    // Every press repaints once, the one that turns the lines off included.
    EXPECT_EQ(host.repaints, static_cast<int>(expected.size()));
}

TEST_F(TogglesTest, GridLinesEachCountWrapsOnItsOwn) {
    state->xGridLines = 3;
    state->yGridLines = 21;  // from a command file: y reaches 23 first
    // x goes from 3 to 5 while y wraps to 0 on the same press, so the two counts do not wrap
    // together.
    cycleGridLines(*state);
    EXPECT_EQ(state->xGridLines, 5);
    EXPECT_EQ(state->yGridLines, 0);
}

TEST_F(TogglesTest, SizeCyclesOfLiveObjects) {
    struct Case {
        void (*toggle)(PlotState&);
        // A pointer to member lets one loop run both toggles over whichever field each one cycles.
        std::int32_t PlotObject::*field;
    };
    for (const Case& c :
         {Case{cycleDotSize, &PlotObject::dotSize}, Case{cycleLineWidth, &PlotObject::lineWidth}}) {
        // Resets ProcessValues and the PlotState between the two cases; the host is not reset, but
        // repaints are not checked here.
        SetUp();
        const std::vector<std::int32_t> before = {0, 1, 2, 7, -1};
        // Only objects 0 to 4 are live; the values show 0 going to 1, 1 to 2 and 2 back to 0,
        // while 7 and -1, outside that cycle, stay as they are.
        state->objectCount = static_cast<int>(before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            state->object(static_cast<int>(i)).*c.field = before[i];
        state->object(5).*c.field = 0;  // not live
        c.toggle(*state);
        std::vector<std::int32_t> after;
        for (std::size_t i = 0; i < before.size(); ++i)
            after.push_back(state->object(static_cast<int>(i)).*c.field);
        EXPECT_EQ(after, (std::vector<std::int32_t>{1, 2, 0, 7, -1}));
        // Object 5 lies past objectCount, so the toggle leaves it at 0 rather than moving it to 1.
        EXPECT_EQ(state->object(5).*c.field, 0);
    }
}

TEST_F(TogglesTest, SizeCirclesFlipEachFlagOnItsOwn) {
    // The two flags start opposite, so the checks show each is flipped on its own rather than set
    // from the other.
    state->sizeCircles = 1;
    processValues().drawSizeCircles = 0;
    toggleSizeCircles(*state);
    EXPECT_EQ(state->sizeCircles, 0);
    EXPECT_EQ(processValues().drawSizeCircles, 1);
    toggleSizeCircles(*state);
    EXPECT_EQ(state->sizeCircles, 1);
    EXPECT_EQ(processValues().drawSizeCircles, 0);
}

TEST_F(TogglesTest, RaiseAndLowerThePlotTopShowTheFullView) {
    state->dataXMin = 0;
    state->dataXMax = 10;
    state->dataYMin = 0;
    state->dataYMax = 100;
    // With dataYMin 0, raising adds a tenth of 100 to reach 110, and lowering takes away a tenth
    // of 110, that is 11, to reach 99; the view follows each step.
    raisePlotTop(*state);
    EXPECT_DOUBLE_EQ(state->dataYMax, 110);
    EXPECT_DOUBLE_EQ(state->view.yTo, 110);
    EXPECT_DOUBLE_EQ(state->reading.extents.yTo, 110);
    lowerPlotTop(*state);
    EXPECT_DOUBLE_EQ(state->dataYMax, 99);
    EXPECT_DOUBLE_EQ(state->view.yTo, 99);
    // Only the top moves; dataYMin stays 0.
    EXPECT_EQ(state->dataYMin, 0);
}

TEST_F(TogglesTest, CeilingAndFloorStoredOnOkOnly) {
    ScriptedDialogs dialogs;
    editCeilingFloor(dialogs);  // cancelled
    // The dialog is shown with the current limits, here the no-limit values 999999999 and
    // -999999999 from the fresh ProcessValues; a cancel stores nothing and does not repaint.
    EXPECT_EQ(dialogs.ceilingFloorShown.ceiling, 999999999);
    EXPECT_EQ(dialogs.ceilingFloorShown.floor, -999999999);
    EXPECT_EQ(processValues().yCeiling, 999999999);
    EXPECT_EQ(host.repaints, 0);

    // Returning true is the OK; only then are the form's values stored and the plot repainted
    // once.
    dialogs.ceilingFloor = [](CeilingFloorForm& f) {
        f.ceiling = 100;
        f.floor = -3;
        return true;
    };
    editCeilingFloor(dialogs);
    EXPECT_EQ(processValues().yCeiling, 100);
    EXPECT_EQ(processValues().yFloor, -3);
    EXPECT_EQ(host.repaints, 1);
}

TEST(CeilingFloorPane, SaysWhichLimitIsSet) {
    struct Case {
        std::int32_t ceiling, floor;
        const char* text;
    };
    // kNoYCeiling and kNoYFloor mean no limit only in their own slot: swapped, as in the last
    // case, each is printed as a number, and 0 counts as a real limit.
    const Case cases[] = {
        {kNoYCeiling, kNoYFloor, ""},  // neither: the pane is empty and hidden
        {100, kNoYFloor, "Ceil 100"},
        {kNoYCeiling, -5, "Floor -5"},
        {100, -5, "Ceil 100 Floor -5"},
        {0, 0, "Ceil 0 Floor 0"},
        {-20, 30, "Ceil -20 Floor 30"},  // a floor above the ceiling hides every point
        {kNoYFloor, kNoYCeiling, "Ceil -999999999 Floor 999999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ceilingFloorPaneText(c.ceiling, c.floor), c.text) << c.ceiling << " " << c.floor;
}

// Regression: a ceiling or floor hid points with nothing to show that a filter was on. The
// dialog's OK writes the pane; Cancel leaves it alone.
TEST_F(TogglesTest, CeilingAndFloorGoToTheirPaneOnOk) {
    ScriptedDialogs dialogs;
    editCeilingFloor(dialogs);  // cancelled
    // A cancel writes no pane text at all, not even an empty one.
    EXPECT_EQ(host.panes.count(kPaneCeilingFloor), 0u);
    // Only the floor changes; the ceiling keeps the no-limit value shown in the form, so the pane
    // names the floor alone.
    dialogs.ceilingFloor = [](CeilingFloorForm& f) {
        f.floor = -5;
        return true;
    };
    editCeilingFloor(dialogs);
    EXPECT_EQ(host.panes[kPaneCeilingFloor], "Floor -5");
    dialogs.ceilingFloor = [](CeilingFloorForm& f) {
        // Setting the floor back to no limit writes the empty text, which hides the pane.
        f.floor = kNoYFloor;
        return true;
    };
    editCeilingFloor(dialogs);
    EXPECT_EQ(host.panes[kPaneCeilingFloor], "");
}

// Every load, also one that fails, says again what is set: the values outlive it.
TEST_F(TogglesTest, EveryLoadWritesTheCeilingFloorPane) {
    TempDir dir;
    const std::string cmd = dir.write("plot.cmd", "plot embeded\n0 0\n1 1\nend\n");
    PlotSession session;
    // The ceiling is set before any load, so only a pane write made by each load can put its text
    // there.
    processValues().yCeiling = 100;
    session.load(cmd, ViewAfterLoad::Full);
    EXPECT_EQ(host.panes[kPaneCeilingFloor], "Ceil 100");
    // Clearing the recorded panes before each next step shows that the step writes the pane
    // itself.
    host.panes.clear();
    session.reload();
    EXPECT_EQ(host.panes[kPaneCeilingFloor], "Ceil 100");
    host.panes.clear();
    // A file that does not exist fails to open, yet the pane is written again with the unchanged
    // ceiling.
    EXPECT_EQ(session.load((dir.path() / "gone.cmd").string(), ViewAfterLoad::Full),
              LoadOutcome::CannotOpen);
    EXPECT_EQ(host.panes[kPaneCeilingFloor], "Ceil 100");
}

}  // namespace
