#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "ui/mark_keys.h"
#include "ui/navigation.h"
#include "ui/navigation_commands.h"
#include "ui/wheel_zoom.h"

namespace {

// Extents x 0..100, y 0..10; the plot rectangle 1000 x 700 pixels at (50, 20).
struct Navigation : ::testing::Test {
    ScopedCapturingHost host;
    PlotState state;
    Rect shownPlot;  // where the view last showed the plot

    void SetUp() override {
        processValues() = ProcessValues{};
        state.dataXMin = 0;
        state.dataXMax = 100;
        state.dataYMin = 0;
        state.dataYMax = 10;
        shownPlot = {50, 20, 1050, 720};
        setView({20, 2, 60, 6});
    }
    void setView(const ViewWindow& v) {
        state.view = v;
        host.repaints = 0;
    }
};

void expectView(const PlotState& s, const ViewWindow& want, const std::string& what) {
    EXPECT_NEAR(s.view.xFrom, want.xFrom, 1e-9) << what;
    EXPECT_NEAR(s.view.yFrom, want.yFrom, 1e-9) << what;
    EXPECT_NEAR(s.view.xTo, want.xTo, 1e-9) << what;
    EXPECT_NEAR(s.view.yTo, want.yTo, 1e-9) << what;
}

struct CommandCase {
    const char* name;
    int id;
    ViewWindow from;
    ViewWindow want;  // {xFrom, yFrom, xTo, yTo}
};

// Every command of the zoom and move tables, from a view inside the extents and from views
// at or beyond them. Move fractions are of the current width 40 and height 4.
TEST_F(Navigation, EveryCommandMovesTheViewAsComputedByHand) {
    const ViewWindow mid{20, 2, 60, 6};
    const ViewWindow full{0, 0, 100, 10};
    const std::vector<CommandCase> cases = {
        {"Insert", 32776, mid, {24, 2.4, 56, 5.6}},
        {"Zoom in button", 32785, mid, {24, 2.4, 56, 5.6}},
        {"Delete", 32777, mid, {16, 1.6, 64, 6.4}},
        {"Zoom out button", 32786, mid, {16, 1.6, 64, 6.4}},
        {"Ctrl+Insert", 32778, mid, {24, 2, 56, 6}},
        {"Ctrl+Delete", 32779, mid, {16, 2, 64, 6}},
        {"Shift+Insert", 32780, mid, {20, 2, 60, 5.6}},
        {"Shift+Delete", 32781, mid, {20, 2, 60, 6.4}},
        {"Left", 32930, mid, {14, 2, 54, 6}},
        {"Alt+Left", 32931, mid, {19.8, 2, 59.8, 6}},
        {"Ctrl+Left", 32932, mid, {0, 2, 40, 6}},
        {"Right", 32933, mid, {26, 2, 66, 6}},
        {"Alt+Right", 32934, mid, {20.2, 2, 60.2, 6}},
        {"Ctrl+Right", 32935, mid, {40, 2, 80, 6}},
        {"Up", 32936, mid, {20, 2.6, 60, 6.6}},
        {"Alt+Up", 32937, mid, {20, 2.02, 60, 6.02}},
        {"Ctrl+Up, Page Up", 32938, mid, {20, 4, 60, 8}},
        {"Down", 32940, mid, {20, 1.4, 60, 5.4}},
        {"Alt+Down", 32941, mid, {20, 1.98, 60, 5.98}},
        {"Ctrl+Down, Page Down", 32942, mid, {20, 0, 60, 4}},
        {"Home", 32775, mid, full},
        // Stopping at the extents.
        {"Ctrl+Left near the left edge", 32932, {5, 2, 95, 6}, {0, 2, 90, 6}},
        {"Ctrl+Up near the top", 32938, {20, 2, 60, 9}, {20, 3, 60, 10}},
        {"Delete clamps to the extents", 32777, {2, 0.5, 98, 9.5}, full},
        {"Shift+Delete stops at the top", 32781, {20, 2, 60, 9.9}, {20, 2, 60, 10}},
        {"Delete at full view", 32777, full, full},
        {"Right at full view", 32933, full, full},
        // A centring may leave xTo beyond the extent: a pan right moves back by the overhang.
        {"Right with xTo beyond the extent", 32933, {70, 2, 110, 6}, {60, 2, 100, 6}},
        // A collapsed axis zooms out by 1 world unit on each side.
        {"Ctrl+Delete on a collapsed axis", 32779, {5, 2, 5, 6}, {4, 2, 6, 6}},
        // Top zoom in on a collapsed y: yTo would fall below yFrom and is put 1 above it.
        {"Shift+Insert on a collapsed axis", 32780, {20, 2, 60, 2}, {20, 2, 60, 3}},
    };
    for (const CommandCase& c : cases) {
        setView(c.from);
        EXPECT_TRUE(runNavigationCommand(state, c.id)) << c.name;
        expectView(state, c.want, c.name);
        EXPECT_GE(host.repaints, 1) << c.name;
        // The draw window follows the view.
        EXPECT_EQ(state.reading.extents.xFrom, state.view.xFrom) << c.name;
        EXPECT_EQ(state.reading.extents.yTo, state.view.yTo) << c.name;
    }

    for (int id : {32774, 32782, 32929, 32939, 32943, 57634}) {
        setView(mid);
        EXPECT_FALSE(runNavigationCommand(state, id)) << id;
        EXPECT_EQ(host.repaints, 0) << id;
    }
}

TEST_F(Navigation, ZoomInStopsPerAxisBelowTheSmallestRange) {
    setView({1, 2, 1.0004, 6});
    zoomX(state, kZoomIn);
    expectView(state, {1, 2, 1.0004, 6}, "x below the limit");
    EXPECT_EQ(host.repaints, 0);

    // Insert: x stays, y still zooms.
    zoomX(state, kZoomIn);
    zoomY(state, kZoomIn);
    expectView(state, {1, 2.4, 1.0004, 5.6}, "Insert");

    setView({1, 2, 1, 6});
    zoomX(state, kZoomIn);
    EXPECT_EQ(host.repaints, 0) << "a collapsed axis does not zoom in";
}

TEST_F(Navigation, FullViewShowsTheWaitCursorWhileItRuns) {
    struct Watch : ScopedCapturingHost {
        int depthAtRepaint = -1;
        void repaintView() override { depthAtRepaint = waitDepth; }
    } watch;
    showFullView(state);
    EXPECT_EQ(watch.depthAtRepaint, 1);
    EXPECT_EQ(watch.waitDepth, 0);
}

// The world point under the clicked pixel of the plot rectangle becomes the centre (the
// pixel is measured from the plot rectangle, not from the client area's origin).
TEST_F(Navigation, DoubleClickCentresOnThePointUnderThePointer) {
    struct Case {
        const char* name;
        ViewWindow from;
        int column, row;
        ViewWindow want;
    };
    const ViewWindow mid{20, 2, 60, 6};
    const std::vector<Case> cases = {
        // A quarter across and down: world (30, 5).
        {"inside", mid, 50 + 250, 20 + 175, {10, 3, 50, 7}},
        // The view's own centre leaves it where it is.
        {"centre", mid, 50 + 500, 20 + 350, mid},
        // Near the left and bottom edges the lower edges clamp to the extents.
        {"lower edges clamp", {5, 1, 45, 5}, 50, 719, {0, 0, 40, 4}},
        // At the right and top edges the upper edges pass the extents.
        {"upper edges may pass", {60, 6, 100, 10}, 50 + 1000, 20, {80, 8, 120, 12}},
    };
    for (const Case& c : cases) {
        setView(c.from);
        centreAt(state, shownPlot, c.column, c.row);
        expectView(state, c.want, c.name);
    }

    setView({20, 2, 60, 6});
    shownPlot = {};
    centreAt(state, shownPlot, 10, 10);
    expectView(state, {20, 2, 60, 6}, "no plot rectangle");
}

// Keys fed to the mark machine, '\'' standing for the quote key; Home and Insert are the
// view commands between keys.
void feed(PlotState& s, MarkKeyState& k, const std::string& keys) {
    for (char c : keys) {
        if (c == 'H')
            showFullView(s);
        else if (c == 'I') {
            zoomX(s, kZoomIn);
            zoomY(s, kZoomIn);
        } else if (c == '>')
            panX(s, 0.15 * (s.view.xTo - s.view.xFrom));
        else
            markKey(s, k, c == '\'' ? kQuoteKey : c);
    }
}

TEST_F(Navigation, MarkKeysStoreAndRestore) {
    struct Case {
        const char* name;
        ViewWindow start;
        std::string keys;  // H: Home, I: Insert, >: Right (not mark keys themselves)
        ViewWindow want;
    };
    const ViewWindow mid{20, 2, 60, 6};
    const std::vector<Case> cases = {
        {"store, full view, restore", mid, "MAH'A", mid},
        // Saved at full view: no edge lies strictly inside the extents, the zoom stays.
        {"a full-view mark keeps the zoomed edges", {0, 0, 100, 10}, "MAI'A", {10, 1, 90, 9}},
        {"M twice stores mark M", mid, "MMH'M", mid},
        {"a digit", mid, "M7H'7", mid},
        // A view command between M and the letter: the view after it is stored.
        {"M, Right, A", mid, "M>AH'A", {26, 2, 66, 6}},
        // A pending store wins; the restore stays armed for the next key.
        {"store wins over restore", mid, "M'A>A", mid},
        {"restore of an unset mark", mid, "'B", mid},
    };
    for (const Case& c : cases) {
        auto s = std::make_unique<PlotState>();
        s->dataXMin = 0;
        s->dataXMax = 100;
        s->dataYMin = 0;
        s->dataYMax = 10;
        s->view = c.start;
        MarkKeyState keys;
        feed(*s, keys, c.keys);
        expectView(*s, c.want, c.name);
    }
}

TEST_F(Navigation, MarkMachineCountsOnlyItsOwnKeys) {
    MarkKeyState keys;
    EXPECT_FALSE(markKey(state, keys, ','));
    EXPECT_FALSE(markKey(state, keys, 0x70));  // F1
    EXPECT_EQ(keys.markStorePending, 0);
    EXPECT_TRUE(markKey(state, keys, 'M'));
    EXPECT_TRUE(markKey(state, keys, kQuoteKey));
    EXPECT_TRUE(markKey(state, keys, 'Q'));
    EXPECT_TRUE(state.marks['Q' - '0'].set);
    EXPECT_EQ(keys.markStorePending, 0);
    EXPECT_NE(keys.markRestoreCount, 0) << "the restore stays armed after the store";
    host.repaints = 0;
    EXPECT_TRUE(markKey(state, keys, 'Q'));
    EXPECT_EQ(keys.markRestoreCount, 0);
    EXPECT_EQ(host.repaints, 1);
}

TEST(MarkVirtualKey, LettersAndDigitsWhateverTheLayoutAndShift) {
    struct Case {
        int character, scanCode, want;
    };
    const std::vector<Case> cases = {
        {'a', 38, 'A'},         // lower case letter
        {'A', 38, 'A'},         // Shift+a
        {'7', 16, '7'},         // digit
        {'!', 10, '1'},         // Shift+1 on a US keyboard
        {'&', 10, '1'},         // the 1 key of a French keyboard, unshifted
        {0x0444, 38, 'A'},      // Cyrillic ef on the A key
        {0x044C, 58, 'M'},      // Cyrillic soft sign on the M key
        {'\'', 48, kQuoteKey},  // the quote key
        {'"', 48, kQuoteKey},   // the quote key with Shift
        {'"', 11, '2'},         // Shift+2 of a German keyboard
        {'Z', 0, 'Z'},          // no scan code known
        {',', 59, 0},           // not a mark key
        {0x0444, 0, 0},         // a non-Latin letter without a scan code
    };
    for (const Case& c : cases)
        EXPECT_EQ(markVirtualKey(c.character, c.scanCode), c.want)
            << "character " << c.character << " scan code " << c.scanCode;
}

TEST(WheelAccumulator, ZoomsOncePerNotchWorth) {
    struct Case {
        const char* name;
        std::vector<int> deltas;
        std::vector<int> notches;
    };
    const std::vector<Case> cases = {
        {"mouse notches", {120, 120, -120}, {1, 1, -1}},
        {"two notches at once", {240}, {2}},
        {"touchpad steps", {30, 30, 30, 30, 30}, {0, 0, 0, 1, 0}},
        {"touchpad backwards", {-50, -50, -50}, {0, 0, -1}},
        {"reversal drops the gathered part", {100, -30, -90}, {0, 0, -1}},
        {"zero deltas", {0, 0}, {0, 0}},
        {"huge deltas do not overflow", {2147483647, 2147483647}, {17895697, 17895697}},
    };
    for (const Case& c : cases) {
        WheelAccumulator wheel;
        for (std::size_t i = 0; i < c.deltas.size(); ++i)
            EXPECT_EQ(wheel.add(c.deltas[i]), c.notches[i]) << c.name << " step " << i;
    }
}

TEST_F(Navigation, WheelZoomsWithShiftOverCtrl) {
    struct Case {
        const char* name;
        int delta;
        bool shift, control;
        ViewWindow want;
    };
    const std::vector<Case> cases = {
        {"away", 120, false, false, {24, 2.4, 56, 5.6}},
        {"towards", -120, false, false, {16, 1.6, 64, 6.4}},
        {"Ctrl: x only", 120, false, true, {24, 2, 56, 6}},
        {"Shift: top only", 120, true, false, {20, 2, 60, 5.6}},
        {"Shift over Ctrl", -120, true, true, {20, 2, 60, 6.4}},
        {"part of a notch", 60, false, false, {20, 2, 60, 6}},
    };
    for (const Case& c : cases) {
        setView({20, 2, 60, 6});
        WheelAccumulator wheel;
        wheelZoom(state, wheel, c.delta, c.shift, c.control);
        expectView(state, c.want, c.name);
    }

    // A wild delta zooms a bounded number of times.
    setView({20, 2, 60, 6});
    WheelAccumulator wheel;
    wheelZoom(state, wheel, -2147483647, false, true);
    expectView(state, {0, 2, 100, 6}, "bounded");
    EXPECT_LE(host.repaints, 10);
}

}  // namespace
