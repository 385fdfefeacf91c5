#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "support/scripted_dialogs.h"
#include "temp_files.h"
#include "test_log.h"
#include "ui/commands.h"
#include "ui/interaction.h"
#include "ui/view_history.h"
#include "ui/view_input.h"

namespace {

// Views told by one number: view n spans n..n+1 on both axes.
ViewWindow view(int n) {
    return ViewWindow{double(n), double(n), double(n + 1), double(n + 1)};
}

// One step of a history's script: record a change from `from` to `to`, or undo or redo with
// view `from` shown; then `expect` is what undo or redo returned (-1: nothing), and the
// counts what is left to undo and to redo.
struct Step {
    enum Kind { Record, Undo, Redo, Clear } kind;
    int from = 0;
    int to = 0;
    int expect = -1;
    std::size_t undos = 0;
    std::size_t redos = 0;
};

struct Script {
    const char* name;
    std::vector<Step> steps;
};

TEST(ViewHistory, ScriptsOfChangesUndosAndRedos) {
    using S = Step;
    const std::vector<Script> scripts = {
        {"a step that leaves the view as it was is no step", {{S::Record, 1, 1, -1, 0, 0}}},
        {"nothing to undo or redo gives nothing",
         {{S::Undo, 1, 0, -1, 0, 0}, {S::Redo, 1, 0, -1, 0, 0}}},
        {"undo gives the view before, redo the one after",
         {{S::Record, 1, 2, -1, 1, 0},
          {S::Undo, 2, 0, 1, 0, 1},
          {S::Undo, 1, 0, -1, 0, 1},
          {S::Redo, 1, 0, 2, 1, 0},
          {S::Redo, 2, 0, -1, 1, 0}}},
        {"undo and redo walk several steps in order",
         {{S::Record, 1, 2, -1, 1, 0},
          {S::Record, 2, 3, -1, 2, 0},
          {S::Record, 3, 4, -1, 3, 0},
          {S::Undo, 4, 0, 3, 2, 1},
          {S::Undo, 3, 0, 2, 1, 2},
          {S::Redo, 2, 0, 3, 2, 1},
          {S::Redo, 3, 0, 4, 3, 0}}},
        {"a new change drops what could be redone",
         {{S::Record, 1, 2, -1, 1, 0},
          {S::Record, 2, 3, -1, 2, 0},
          {S::Undo, 3, 0, 2, 1, 1},
          {S::Record, 2, 5, -1, 2, 0},
          {S::Redo, 5, 0, -1, 2, 0},
          {S::Undo, 5, 0, 2, 1, 1}}},
        {"a change that moves nothing keeps what could be redone",
         {{S::Record, 1, 2, -1, 1, 0}, {S::Undo, 2, 0, 1, 0, 1}, {S::Record, 1, 1, -1, 0, 1}}},
        // A reload that followed the end moved the view without a step: undo goes back to
        // the view before the last change, and redo to the one shown at the undo.
        {"undo from a view moved without a step",
         {{S::Record, 1, 2, -1, 1, 0}, {S::Undo, 7, 0, 1, 0, 1}, {S::Redo, 1, 0, 7, 1, 0}}},
        {"views equal to the one shown are passed over",
         {{S::Record, 1, 2, -1, 1, 0}, {S::Record, 2, 3, -1, 2, 0}, {S::Undo, 2, 0, 1, 0, 1}}},
        {"clear forgets both ways",
         {{S::Record, 1, 2, -1, 1, 0},
          {S::Record, 2, 3, -1, 2, 0},
          {S::Undo, 3, 0, 2, 1, 1},
          {S::Clear, 0, 0, -1, 0, 0},
          {S::Undo, 2, 0, -1, 0, 0}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        ViewHistory history;
        for (std::size_t i = 0; i < script.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& s = script.steps[i];
            std::optional<ViewWindow> got;
            switch (s.kind) {
                case Step::Record:
                    history.record(view(s.from), view(s.to));
                    break;
                case Step::Undo:
                    got = history.undo(view(s.from));
                    break;
                case Step::Redo:
                    got = history.redo(view(s.from));
                    break;
                case Step::Clear:
                    history.clear();
                    break;
            }
            if (s.expect < 0) {
                EXPECT_FALSE(got.has_value());
            } else {
                ASSERT_TRUE(got.has_value());
                EXPECT_TRUE(sameEdges(*got, view(s.expect))) << got->xFrom;
            }
            EXPECT_EQ(history.undoCount(), s.undos);
            EXPECT_EQ(history.redoCount(), s.redos);
            EXPECT_EQ(history.canUndo(), s.undos > 0);
            EXPECT_EQ(history.canRedo(), s.redos > 0);
        }
    }
}

// The last 100 views are kept: the 101st change drops the oldest, and undo walks back the
// newest 100, no further; all of them can be redone.
TEST(ViewHistory, KeepsTheLastHundredViews) {
    ViewHistory history;
    constexpr int kChanges = 150;
    for (int n = 0; n < kChanges; ++n)
        history.record(view(n), view(n + 1));
    EXPECT_EQ(history.undoCount(), kViewHistoryDepth);
    int shown = kChanges;
    for (int n = kChanges - 1; n >= kChanges - int(kViewHistoryDepth); --n) {
        const std::optional<ViewWindow> back = history.undo(view(shown));
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(sameEdges(*back, view(n))) << n;
        shown = n;
    }
    EXPECT_EQ(shown, kChanges - int(kViewHistoryDepth));
    EXPECT_FALSE(history.undo(view(shown)).has_value());
    EXPECT_EQ(history.redoCount(), kViewHistoryDepth);
    for (std::size_t i = 0; i < kViewHistoryDepth; ++i)
        shown = int(history.redo(view(shown)).value_or(view(-1)).xFrom);
    EXPECT_EQ(shown, kChanges);
    EXPECT_EQ(history.undoCount(), kViewHistoryDepth);
}

TEST(ViewHistory, TellsItsListenerOfEveryChangeOnly) {
    ViewHistory history;
    int told = 0;
    history.setListener([&told] { ++told; });
    history.record(view(1), view(1));  // no step
    history.undo(view(1));             // nothing to undo
    history.clear();                   // nothing to clear
    EXPECT_EQ(told, 0);
    history.record(view(1), view(2));
    history.undo(view(2));
    history.redo(view(1));
    history.clear();
    EXPECT_EQ(told, 4);
}

// The program's side: what feeds the history (the commands, the view's input) and what
// clears it (the user's loads).
class ViewHistoryFeed : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        testLog().clear();
        cmdFile = dir.write("plot.cmd", "plot embeded\n0 0\n100 100\nend\n");
        dialogs.files = {cmdFile};
        runCommand(session, dialogs, kCmdFileOpen);
        session.interaction().shownLayout.plotRect = {0, 0, 400, 300};
        start = view();
    }
    bool run(int id) { return runCommand(session, dialogs, id); }
    const ViewWindow& view() { return session.state().view; }
    ViewHistory& history() { return session.interaction().viewHistory; }

    TempDir dir;
    ScopedCapturingHost host;
    PlotSession session;
    ScriptedDialogs dialogs;
    ViewInput input{session, dialogs};
    std::string cmdFile;
    ViewWindow start;
};

TEST_F(ViewHistoryFeed, UndoAndRedoCommandsWalkTheNavigationSteps) {
    EXPECT_FALSE(isEnabled(session, kCmdEditUndo));
    EXPECT_FALSE(isEnabled(session, kCmdEditRedo));
    run(kCmdZoomIn);
    const ViewWindow zoomed = view();
    run(kCmdMoveLeft);
    const ViewWindow moved = view();
    run(kCmdFullView);
    EXPECT_EQ(history().undoCount(), 3u);
    run(kCmdFullView);  // already the full view: no step
    EXPECT_EQ(history().undoCount(), 3u);
    EXPECT_TRUE(isEnabled(session, kCmdEditUndo));
    EXPECT_FALSE(isEnabled(session, kCmdEditRedo));

    const int repaints = host.repaints;
    EXPECT_TRUE(run(kCmdEditUndo));
    EXPECT_TRUE(sameEdges(view(), moved));
    EXPECT_GT(host.repaints, repaints);  // published
    run(kCmdEditUndo);
    EXPECT_TRUE(sameEdges(view(), zoomed));
    run(kCmdEditUndo);
    EXPECT_TRUE(sameEdges(view(), start));
    EXPECT_FALSE(isEnabled(session, kCmdEditUndo));
    EXPECT_TRUE(run(kCmdEditUndo));  // nothing left: the view stays
    EXPECT_TRUE(sameEdges(view(), start));
    run(kCmdEditRedo);
    run(kCmdEditRedo);
    EXPECT_TRUE(sameEdges(view(), moved));
    EXPECT_TRUE(isEnabled(session, kCmdEditRedo));
}

// Regression guard: a zoom refused below the smallest range moves nothing and is no step.
TEST_F(ViewHistoryFeed, ARefusedZoomIsNoStep) {
    session.state().view = ViewWindow{10, 10, 10.0001, 10.0001};
    run(kCmdZoomIn);
    EXPECT_EQ(history().undoCount(), 0u);
}

TEST_F(ViewHistoryFeed, EachKindOfInputIsOneStep) {
    Modifiers none, control;
    control.control = true;
    // One wheel event of three notches: one step.
    input.wheel(WheelEvent{360, {200, 150}, none});
    EXPECT_EQ(history().undoCount(), 1u);
    const ViewWindow wheeled = view();
    // A drag pan over several moves: one step, back to the view at the press.
    input.mousePressed(MouseEvent{MouseButton::Middle, {200, 150}, none});
    for (int x = 190; x >= 100; x -= 10)
        input.mouseMoved(MouseEvent{MouseButton::None, {x, 150}, none});
    input.mouseReleased(MouseEvent{MouseButton::Middle, {100, 150}, none});
    EXPECT_EQ(history().undoCount(), 2u);
    // The cross-hair moves nothing: no step.
    input.mousePressed(MouseEvent{MouseButton::Left, {50, 50}, none});
    input.mouseMoved(MouseEvent{MouseButton::None, {80, 80}, none});
    input.mouseReleased(MouseEvent{MouseButton::Left, {80, 80}, none});
    EXPECT_EQ(history().undoCount(), 2u);
    // A band: one step.
    input.mousePressed(MouseEvent{MouseButton::Left, {50, 50}, control});
    input.mouseMoved(MouseEvent{MouseButton::None, {150, 150}, control});
    input.mouseReleased(MouseEvent{MouseButton::Left, {150, 150}, control});
    EXPECT_EQ(history().undoCount(), 3u);
    // The double-click's centring: one step.
    input.doubleClicked(MouseEvent{MouseButton::Left, {300, 200}, none});
    EXPECT_EQ(history().undoCount(), 4u);
    // A mark stored is no step; recalled, it is one.
    for (int key : {int('M'), int('A')})
        input.keyPressed(KeyEvent{key, none, false});
    run(kCmdFullView);
    EXPECT_EQ(history().undoCount(), 5u);
    for (int key : {int(kKeyQuote), int('A')})
        input.keyPressed(KeyEvent{key, none, false});
    EXPECT_EQ(history().undoCount(), 6u);

    for (int i = 0; i < 4; ++i)
        run(kCmdEditUndo);  // the recall, the full view, the centring, the band
    run(kCmdEditUndo);      // the pan
    EXPECT_TRUE(sameEdges(view(), wheeled));
    run(kCmdEditUndo);
    EXPECT_TRUE(sameEdges(view(), start));
}

TEST_F(ViewHistoryFeed, TheUsersLoadsClearItAReloadAfterAChangeKeepsIt) {
    run(kCmdZoomIn);
    run(kCmdReload);
    EXPECT_FALSE(history().canUndo());
    run(kCmdZoomIn);
    dialogs.files = {cmdFile};
    run(kCmdFileOpen);
    EXPECT_FALSE(history().canUndo());

    run(kCmdZoomIn);
    const ViewWindow zoomed = view();
    run(kCmdZoomIn);
    std::ofstream(cmdFile, std::ios::app) << "plot embeded\n50 50\nend\n";
    session.reloadAfterChange();
    EXPECT_EQ(session.state().totalPoints, 3);
    EXPECT_EQ(history().undoCount(), 2u);
    run(kCmdEditUndo);
    EXPECT_TRUE(sameEdges(view(), zoomed));
}

TEST_F(ViewHistoryFeed, ThePlotTopButtonsAreSteps) {
    run(kCmdZoomIn);
    const ViewWindow zoomed = view();
    run(kCmdRaisePlotTop);
    EXPECT_EQ(history().undoCount(), 2u);
    run(kCmdEditUndo);
    EXPECT_TRUE(sameEdges(view(), zoomed));
}

}  // namespace
