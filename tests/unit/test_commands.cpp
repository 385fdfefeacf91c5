/*
 * Tests the plot window's command table and its command dispatcher. The first group checks the
 * static table from commandRows(): no two rows serve one id, every bound accelerator reaches its
 * command through commandOfKey, and toolBarLayout() matches each row's texts and icons. It also
 * checks that object and palette ids stay out of every other row. The CommandRun fixture loads
 * small temporary files through runCommand, with scripted dialogs and a capturing host, and checks
 * what each command changes in the session's PlotState, which dialogs were asked and what the host
 * recorded. ViewInput tests drive context menus and mouse events against the same fixture.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/session.h"
#include "input/color.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "render/menu_entry.h"
#include "support/capturing_host.h"
#include "support/scripted_dialogs.h"
#include "temp_files.h"
#include "test_log.h"
#include "ui/commands.h"
#include "ui/object_forms.h"
#include "ui/object_list.h"
#include "ui/view_input.h"

namespace {

// Builds a KeyChord from a key code and flags in shift, control, alt order; the defaults give a
// bare key, so chord(kKeyDelete, true) is Shift+Delete.
KeyChord chord(int key, bool shift = false, bool control = false, bool alt = false) {
    return KeyChord{key, Modifiers{shift, control, alt}};
}

// A row serves every id from id to lastId inclusive. Inserting each served id into one set catches
// any id that two rows would both claim.
TEST(CommandRows, IdsAndRangesDoNotOverlap) {
    std::set<int> seen;
    for (const CommandRow& r : commandRows()) {
        // ASSERT rather than EXPECT: with lastId below id the inner loop would visit nothing, and
        // the row would pass unchecked.
        ASSERT_LE(r.id, r.lastId) << r.id;
        for (int id = r.id; id <= r.lastId; ++id)
            EXPECT_TRUE(seen.insert(id).second) << "id served twice: " << id;
    }
}

// Every accelerator of the window, and the command it sends. Reload took F5; Ctrl+O and
// Ctrl+P open and print; Ctrl+Shift+M hides and shows the menu bar; Ctrl+Z and Alt+Backspace
// undo a change of the view.
TEST(CommandRows, AcceleratorsSendTheirCommands) {
    // Pairs one key chord with the command id that commandOfKey must return for it.
    struct Case {
        KeyChord key;
        int id;
    };
    // Some ids appear twice, such as 32942 for Ctrl+Down and PageDown, and 57643 for Alt+Backspace
    // and Ctrl+Z. The list therefore counts key bindings, not commands.
    const std::vector<Case> cases = {
        {chord('C', false, true), 57634},
        {chord('V', false, true), 57637},
        {chord(kKeyBackspace, false, false, true), 57643},
        {chord(kKeyDelete), 32777},
        {chord(kKeyDelete, false, true), 32779},
        {chord(kKeyDelete, true), 32781},
        {chord(kKeyDown), 32940},
        {chord(kKeyDown, false, true), 32942},
        {chord(kKeyDown, false, false, true), 32941},
        {chord(kKeyF5), kCmdReload},
        {chord(kKeyF6), 57680},
        {chord(kKeyF6, true), 57681},
        {chord(kKeyHome), 32775},
        {chord(kKeyInsert), 32776},
        {chord(kKeyInsert, false, true), 32778},
        {chord(kKeyInsert, true), 32780},
        {chord(kKeyLeft), 32930},
        {chord(kKeyLeft, false, true), 32932},
        {chord(kKeyLeft, false, false, true), 32931},
        {chord(kKeyPageDown), 32942},
        {chord(kKeyPageUp), 32938},
        {chord(kKeyRight), 32933},
        {chord(kKeyRight, false, true), 32935},
        {chord(kKeyRight, false, false, true), 32934},
        {chord(kKeyUp), 32936},
        {chord(kKeyUp, false, true), 32938},
        {chord(kKeyUp, false, false, true), 32937},
        {chord('X', false, true), 57635},
        {chord('Z', false, true), 57643},
        {chord('O', false, true), kCmdFileOpen},
        {chord('P', false, true), kCmdFilePrint},
        {chord('M', true, true), kCmdToggleMenuBar},
        // The desktop's keys beside the classic ones: help, exit, full view, zooms, redo.
        {chord(kKeyF1), kCmdUsageHelp},
        {chord('Q', false, true), kCmdAppExit},
        {chord('0', false, true), kCmdFullView},
        {chord(kKeyPlus, false, true), kCmdZoomIn},
        {chord(kKeyEqual, false, true), kCmdZoomIn},
        {chord(kKeyMinus, false, true), kCmdZoomOut},
        {chord('Z', true, true), kCmdEditRedo},
        {chord('Y', false, true), kCmdEditRedo},
    };
    // Counts every used key slot across all rows, skipping kKeyNone slots. Since each case is one
    // binding, equality with cases.size() shows the table binds no key this list leaves out.
    int bound = 0;
    for (const CommandRow& r : commandRows())
        for (const KeyChord& k : r.keys)
            if (k.key != kKeyNone) ++bound;
    EXPECT_EQ(bound, static_cast<int>(cases.size())) << "a key bound that the table lacks";
    for (const Case& c : cases)
        EXPECT_EQ(commandOfKey(c.key), c.id) << "key " << c.key.key;
    // A modifier the table does not name makes a different key.
    EXPECT_EQ(commandOfKey(chord(kKeyHome, true)), kCmdNone);
    // Plain 'C' without Control finds nothing, so the lookup matches modifiers exactly instead of
    // treating one as optional.
    EXPECT_EQ(commandOfKey(chord('C')), kCmdNone);
}

TEST(CommandRows, ToolBarButtonsInOrderWithTheirTexts) {
    struct Button {
        int id;
        const char* prompt;
        const char* toolTip;
        const char* icon;
    };
    // The expected tool bar, slot by slot: 20 entries, five of them kCmdNone separators with empty
    // texts.
    const std::vector<Button> buttons = {
        {32787, "Reload Command File", "Reload CMD file.", "reload"},
        {kCmdNone, "", "", ""},
        {57607, "Print the current view.", "Print", "print"},
        {kCmdNone, "", "", ""},
        {32785, "Zoom IN  ( INS key )", "Zoom IN  ( INS key )", "zoom_in"},
        {32786, "Zoom OUT  ( Del Key )", "Zoom OUT  ( Del Key )", "zoom_out"},
        {32775, "Full View  ( Home Key )", "Full View  ( Home Key )", "full_view"},
        {kCmdNone, "", "", ""},
        {32936, "Move Up.", "Move Up.", "move_up"},
        {32940, "Move Down", "Move Down", "move_down"},
        {32933, "Move Right", "Move Right", "move_right"},
        {32930, "Move Left", "Move Left", "move_left"},
        {kCmdNone, "", "", ""},
        {32788, "Change DOT size.", "Change DOT size.", "dot_size"},
        {32789, "Change Line Width", "Change Line Width", "line_width"},
        {32791, "Change Grid  Lines", "Change Grid  Lines", "grid_lines"},
        {32800, "Toggle Size Circles", "Toggle Size Circles", "size_circles"},
        {kCmdNone, "", "", ""},
        {33002, "Raise the top of the plot", "Raise Plot Top", "raise_plot_top"},
        {33005, "Lower the top of the plot", "Lower Plot Top", "lower_plot_top"},
    };
    const std::vector<int> layout = toolBarLayout();
    // Sizes are compared first so that layout[i] below stays in range.
    ASSERT_EQ(layout.size(), buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        ASSERT_EQ(layout[i], b.id) << "position " << i;
        // Separators have no row in the table, so only real buttons go on to findCommand and the
        // text checks.
        if (b.id == kCmdNone) continue;
        // findCommand returns nullptr for an id no row serves; the ASSERT stops before r is
        // dereferenced.
        const CommandRow* r = findCommand(b.id);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->prompt, b.prompt) << b.id;
        EXPECT_STREQ(r->toolTip, b.toolTip) << b.id;
        EXPECT_STREQ(r->icon, b.icon) << b.id;
    }
}

TEST(CommandRows, OneRowServesTheObjectRange) {
    // Ids 0 and 499 of the object range resolve to the same row, and that row's id is
    // kObjectCommandFirst. An id inside a range therefore finds the row that starts it, while
    // 12345 lies in no row.
    EXPECT_EQ(findCommand(objectCommandId(0)), findCommand(objectCommandId(499)));
    EXPECT_EQ(findCommand(objectCommandId(499))->id, kObjectCommandFirst);
    EXPECT_EQ(findCommand(12345), nullptr);
}

// The palette popup's entries carry ids of their own, which must name no command.
TEST(CommandRows, NoPaletteEntryIsACommand) {
    // Palette entry ids run from kFirstPaletteEntryId up to kFirstPaletteEntryId + kPaletteSize -
    // 1; colour number 1 maps to kFirstPaletteEntryId itself.
    for (int number = 1; number <= kPaletteSize; ++number)
        EXPECT_EQ(findCommand(kFirstPaletteEntryId + number - 1), nullptr) << "colour " << number;
}

// Regression: object entries numbered 32401 + i reached the ids of Show All, Hide All, Add
// Object and the navigation commands from object 360 on.
TEST(CommandRows, NoObjectEntryRunsAnotherCommand) {
    // The object row is skipped by address, since its own range holds every object id.
    const CommandRow* objects = findCommand(objectCommandId(0));
    for (const CommandRow& r : commandRows()) {
        if (&r == objects) continue;
        // Checks each of the kMaxObjects ids against every other row's inclusive range.
        for (int i = 0; i < kMaxObjects; ++i) {
            const int id = objectCommandId(i);
            EXPECT_FALSE(id >= r.id && id <= r.lastId) << "object " << i << " runs " << r.id;
        }
    }
}

// Each test starts with fresh process values, an empty test log and a temporary directory. The
// directory holds a three-line data file and a command file with one embedded object. The host
// records captions, prints, repaints and boxes, and the dialogs answer from queues set before each
// run.
class CommandRun : public ::testing::Test {
  protected:
    void SetUp() override {
        processValues() = ProcessValues{};
        testLog().clear();
        dataFile = dir.write("data.dat", "1 10\n2 20\n3 30\n");
        cmdFile = dir.write("plot.cmd", "plot embeded\n0 0\n100 100\nend\n");
    }
    // Returns runCommand's result: true when a handler took the command, false when it is left to
    // the window.
    bool run(int id) { return runCommand(session, dialogs, id); }

    TempDir dir;
    ScopedCapturingHost host;
    PlotSession session;
    ScriptedDialogs dialogs;
    std::string dataFile, cmdFile;
};

TEST_F(CommandRun, OpenFileLoadsTheChosenFileStartingAtTheLastOne) {
    // The answers are used in order: the first open gets cmdFile, the second gets dataFile.
    dialogs.files = {cmdFile, dataFile};
    EXPECT_TRUE(run(kCmdFileOpen));
    EXPECT_EQ(session.state().commandFileName, cmdFile);
    EXPECT_TRUE(run(kCmdFileOpen));
    ASSERT_EQ(dialogs.asked.size(), 2u);
    // The chooser is given the last loaded name as its start. Before any load that name is empty,
    // hence the trailing space.
    EXPECT_EQ(dialogs.asked[0], "chooseFile ");
    EXPECT_EQ(dialogs.asked[1], "chooseFile " + cmdFile);
    // A plain data file stands in for a command file.
    EXPECT_EQ(session.state().objectCount, 1);
    EXPECT_EQ(session.state().totalPoints, 3);
}

TEST_F(CommandRun, OpenFileCancelledChangesNothing) {
    dialogs.files = {cmdFile};
    run(kCmdFileOpen);
    // Counted after the first load, so the check below shows that the cancelled open set no
    // caption.
    const int captions = static_cast<int>(host.captions.size());
    // A nullopt answer is a cancelled dialog. The command still reports itself handled, and the
    // state keeps the first load.
    dialogs.files = {std::nullopt};
    EXPECT_TRUE(run(kCmdFileOpen));
    EXPECT_EQ(session.state().commandFileName, cmdFile);
    EXPECT_EQ(session.state().objectCount, 1);
    EXPECT_EQ(static_cast<int>(host.captions.size()), captions);
}

TEST_F(CommandRun, ReloadKeepsTheViewAndNeedsAFile) {
    EXPECT_TRUE(run(kCmdReload));  // nothing loaded yet: nothing happens
    EXPECT_TRUE(host.captions.empty());
    dialogs.files = {cmdFile};
    run(kCmdFileOpen);
    // The view is moved by hand after the load; reload must leave these four bounds as set.
    PlotState& s = session.state();
    s.view.xFrom = 20;
    s.view.xTo = 40;
    s.view.yFrom = 30;
    s.view.yTo = 50;
    run(kCmdReload);
    EXPECT_EQ(s.view.xFrom, 20);
    EXPECT_EQ(s.view.xTo, 40);
    EXPECT_EQ(s.view.yFrom, 30);
    EXPECT_EQ(s.view.yTo, 50);
}

TEST_F(CommandRun, ReloadOfAFileWithExitOnlyLoadsIt) {
    const std::string exiting = dir.write("exit.cmd", "plot embeded\n1 1\nend\nexit\n");
    dialogs.files = {exiting};
    run(kCmdFileOpen);
    // Called directly to see its outcome: EndRequested for the exit line, while the object before
    // that line still loads.
    EXPECT_EQ(session.reload(), LoadOutcome::EndRequested);  // reported, and nothing more
    EXPECT_EQ(session.state().objectCount, 1);
}

TEST_F(CommandRun, PrintAsksTheDialogAndNamesTheJobByTheCaption) {
    dialogs.files = {cmdFile};
    run(kCmdFileOpen);
    // Taken before the print so that the print can be shown to repaint.
    const int repaints = host.repaints;
    EXPECT_TRUE(run(kCmdFilePrint));
    ASSERT_EQ(host.prints.size(), 1u);
    // direct is false: the print went through the print dialog.
    EXPECT_FALSE(host.prints[0].direct);
    // The job is named after the caption, cut to the length a job name may have.
    ASSERT_FALSE(host.prints[0].docName.empty());
    // rfind with position 0 returns 0 only when the caption begins with the job name, so a name
    // cut short still matches.
    EXPECT_EQ(host.caption.rfind(host.prints[0].docName, 0), 0u);
    EXPECT_GT(host.repaints, repaints);
}

TEST_F(CommandRun, HelpCommandsOpenTheirDialogs) {
    EXPECT_TRUE(run(kCmdAppAbout));
    EXPECT_TRUE(run(kCmdUsageHelp));
    // dialogs.asked records each dialog by name in call order.
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"about", "usageHelp"}));
}

TEST_F(CommandRun, CommandsWithoutAHandlerAreLeftToTheWindow) {
    // 57643 (Undo) left this list when it came to undo changes of the view.
    for (int id :
         {int(kCmdAppExit), int(kCmdViewToolBar), int(kCmdToggleMenuBar), 57637, 33000, 4711}) {
        // None of these ids has a handler here, so run returns false for each.
        EXPECT_FALSE(run(id)) << id;
    }
    // kCmdAppExit is enabled even though runCommand leaves it unhandled, while 57637 and 4711 are
    // enabled by neither.
    EXPECT_TRUE(isEnabled(session, kCmdAppExit));  // the window's own
    EXPECT_FALSE(isEnabled(session, 57637));       // nobody's
    EXPECT_FALSE(isEnabled(session, 4711));
    EXPECT_TRUE(isEnabled(session, kCmdFileOpen));
    EXPECT_FALSE(isChecked(session, kCmdFileOpen));
}

TEST_F(CommandRun, ObjectAndToolBarCommandsRunTheirHandlers) {
    dialogs.files = {cmdFile};
    run(kCmdFileOpen);
    PlotState& s = session.state();
    // Taken before 33002 runs, so that the raise can be checked as an increase.
    const double yMax = s.dataYMax;
    // These handlers run in this order. The dialog list below shows which of them opened a dialog.
    for (int id : {32762, 32788, 32789, 32791, 32800, 33002, 33006, 32765, 32766})
        EXPECT_TRUE(run(id)) << id;
    EXPECT_EQ(s.object(0).visible, 0);    // 32762 Hide All
    EXPECT_EQ(s.object(0).dotSize, 1);    // 32788
    EXPECT_EQ(s.object(0).lineWidth, 1);  // 32789
    EXPECT_EQ(s.xGridLines, 8);           // 32791
    EXPECT_EQ(s.sizeCircles, 1);          // 32800
    EXPECT_GT(s.dataYMax, yMax);          // 33002
    // Only three of the nine commands asked a dialog; the first entry is the file chooser of the
    // load.
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"chooseFile ", "ceilingFloor", "dataPoints",
                                                       "objectSelection"}));
    EXPECT_TRUE(run(32761));  // Show All
    EXPECT_EQ(s.object(0).visible, 1);
    const double raised = s.dataYMax;
    EXPECT_TRUE(run(33005));
    // 33005 lowers dataYMax by a tenth of the span. With raised 110 and dataYMin 0, the result is
    // 110 - 11 = 99.
    EXPECT_DOUBLE_EQ(s.dataYMax, raised - (raised - s.dataYMin) * 0.1);
}

TEST_F(CommandRun, ContextMenuRunsTheChosenEntry) {
    dialogs.files = {cmdFile};
    run(kCmdFileOpen);
    ViewInput input(session, dialogs);
    const Size view{400, 300};
    // The menu's answers are given in call order: the first object's entry, then 0, then
    // kHideAllObjects.
    dialogs.objectMenu = {objectCommandId(0), 0, kHideAllObjects};
    // With the mouse, the menu opens at the event's own position (10, 20).
    input.contextMenu(ContextMenuEvent{{10, 20}, false, {500, 500}, view});
    EXPECT_EQ(session.state().object(0).visible, 0);
    input.contextMenu(ContextMenuEvent{{10, 20}, false, {10, 20}, view});  // dismissed
    EXPECT_EQ(session.state().object(0).visible, 0);
    // From the keyboard: at the pointer inside the view, else at its top-left corner.
    input.contextMenu(ContextMenuEvent{{-1, -1}, true, {50, 60}, view});
    input.contextMenu(ContextMenuEvent{{-1, -1}, true, {-20, 60}, view});
    // Every call records a position, the dismissed one included, so four are kept.
    ASSERT_EQ(dialogs.objectMenuPositions.size(), 4u);
    EXPECT_EQ(dialogs.objectMenuPositions[0].x, 10);
    EXPECT_EQ(dialogs.objectMenuPositions[0].y, 20);
    EXPECT_EQ(dialogs.objectMenuPositions[2].x, 50);
    EXPECT_EQ(dialogs.objectMenuPositions[2].y, 60);
    // A pointer at x -20 lies outside the 400 by 300 view, so the keyboard menu falls back to (0,
    // 0).
    EXPECT_EQ(dialogs.objectMenuPositions[3].x, 0);
    EXPECT_EQ(dialogs.objectMenuPositions[3].y, 0);
}

// Guards a fault: the right click that cancelled a rubber band also opened the object menu.
TEST_F(CommandRun, ARightClickThatCancelsTheBandOpensNoMenu) {
    dialogs.files = {cmdFile};
    run(kCmdFileOpen);
    ViewInput input(session, dialogs);
    const Size view{400, 300};
    Modifiers control;
    control.control = true;
    // Control with a left press and a move starts a rubber band from (100, 100) to (200, 200). The
    // right press then cancels it, and the context menu event after it must open nothing.
    input.mousePressed(MouseEvent{MouseButton::Left, {100, 100}, control});
    input.mouseMoved(MouseEvent{MouseButton::None, {200, 200}, control});
    input.mousePressed(MouseEvent{MouseButton::Right, {200, 200}, {}});
    input.contextMenu(ContextMenuEvent{{200, 200}, false, {200, 200}, view});
    EXPECT_TRUE(dialogs.objectMenuPositions.empty());
    // The next right click, with no band running, opens the menu again.
    input.mousePressed(MouseEvent{MouseButton::Right, {50, 50}, {}});
    input.contextMenu(ContextMenuEvent{{50, 50}, false, {50, 50}, view});
    EXPECT_EQ(dialogs.objectMenuPositions.size(), 1u);
}

TEST_F(CommandRun, ControlChoosingAnObjectEditsItAndCancelChangesNothing) {
    dialogs.files = {cmdFile};
    run(kCmdFileOpen);
    // With Control held, choosing an object's entry opens its properties form instead of hiding
    // the object.
    host.control = true;
    const int repaints = host.repaints;
    // The form sets the type to bars but returns false, as a cancel would. The object therefore
    // keeps kDots and stays visible, and nothing repaints.
    dialogs.props = [](ObjectPropsForm& f) {
        f.typeIndex = kBars;
        return false;
    };
    EXPECT_TRUE(run(objectCommandId(0)));
    EXPECT_EQ(session.state().object(0).type, kDots);
    EXPECT_EQ(session.state().object(0).visible, 1);
    EXPECT_EQ(host.repaints, repaints);
    EXPECT_EQ(dialogs.asked.back(), "objectProps");
}

}  // namespace
