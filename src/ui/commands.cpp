/*
 * Builds the program's one table of command rows and answers every question about a command id
 * from it: which handler runs, whether the command is checked or enabled, where it sits on the
 * tool bar and which key chord sends it. buildRows describes each row through the chained Row
 * builder, and commandRows builds that table on first use and keeps it. Every lookup goes through
 * findCommand, which takes the first row whose id range holds the id. Handlers receive a
 * CommandContext carrying the session, the dialogs, the id that was sent and the matched row, so
 * one handler can serve a whole range of ids.
 */
#include "ui/commands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "model/plot_state.h"
#include "platform/host.h"
#include "ui/command_target.h"
#include "ui/dialogs.h"
#include "ui/export_view.h"
#include "ui/interaction.h"
#include "ui/navigation.h"
#include "ui/object_forms.h"
#include "ui/object_list.h"
#include "ui/pointer_tools.h"
#include "ui/toggles.h"
#include "ui/view_history.h"

namespace {

// Chord builders for the table. Modifiers is filled in the order shift, ctrl, alt, as the three
// single-modifier helpers show.
constexpr KeyChord plain(int key) {
    return KeyChord{key, Modifiers{}};
}
constexpr KeyChord ctrl(int key) {
    return KeyChord{key, Modifiers{false, true, false}};
}
constexpr KeyChord shift(int key) {
    return KeyChord{key, Modifiers{true, false, false}};
}
constexpr KeyChord ctrlShift(int key) {
    return KeyChord{key, Modifiers{true, true, false}};
}
constexpr KeyChord alt(int key) {
    return KeyChord{key, Modifiers{false, false, true}};
}

// Open File: any file, starting at the last command file; a data file loads as it does from
// the command line. Cancelled, nothing changes.
void openFile(CommandContext& c) {
    // The dialog starts at the current command file's name. A cancel or an empty path returns
    // before anything is loaded.
    const std::optional<std::string> path = c.dialogs.chooseFile(c.session.state().commandFileName);
    if (!path || path->empty()) return;
    c.session.load(*path, ViewAfterLoad::Full, 0);  // `exit` in the file ends nothing here
}

void openRecent(CommandContext& c) {
    // c.id is the id that matched the Recent Files row, so subtracting the first id gives the
    // entry index: 33110 gives 0 and 33117 gives 7. An entry past the list is left to
    // openRecentFile.
    c.session.openRecentFile(static_cast<std::size_t>(c.id - kCmdRecentFileFirst));
}

void reloadFile(CommandContext& c) {
    c.session.reload();
}

void toggleFollowChanges(CommandContext& c) {
    // Each toggle reads the current setting from the session and sets its negation through the
    // session's setter.
    c.session.setFollowChanges(!c.session.followChanges());
}

bool followingChanges(const CommandTarget& session) {
    return session.followChanges();
}

void toggleStatistics(CommandContext& c) {
    c.session.setShowStatistics(!c.session.showStatistics());
}

bool showingStatistics(const CommandTarget& session) {
    return session.showStatistics();
}

void togglePositionOnHover(CommandContext& c) {
    // The current value is read from the pointer state, but the change goes through the session so
    // that it is kept for the next run.
    c.session.setPositionOnHover(!c.session.interaction().pointer.positionOnHover);
}

bool showingPositionOnHover(const CommandTarget& session) {
    return session.interaction().pointer.positionOnHover;
}

void toggleReadableAxes(CommandContext& c) {
    c.session.setReadableAxes(!c.session.plotStyle().readable);
}

bool readableAxesShown(const CommandTarget& session) {
    return session.plotStyle().readable;
}

void toggleLegend(CommandContext& c) {
    c.session.setLegend(!c.session.plotStyle().legend);
}

bool legendShown(const CommandTarget& session) {
    return session.plotStyle().legend;
}

void exportViewToFile(CommandContext& c) {
    exportView(c.session, c.dialogs);
}

void printView(CommandContext& c) {
    c.session.print(false);
}

// An object entry of the context menu: toggles its object, or edits it while Ctrl is held.
void chooseObject(CommandContext& c) {
    // The whole id is passed on, so the mapping from id to table slot stays with
    // toggleOrEditObject. Ctrl is read from the host when the command runs, not when the menu
    // opened.
    toggleOrEditObject(c.session.state(), c.dialogs, c.id, host().controlDown());
}

// A command that works on the plot state alone: Show/Hide All and the tool-bar toggles.
template <void (*operation)(PlotState&)>
void onState(CommandContext& c) {
    // Taking the operation as a template argument makes each instantiation a plain function, so it
    // fits a CommandHandler with no captured state.
    operation(c.session.state());
}

void addNewObject(CommandContext& c) {
    addObject(c.session.state(), c.dialogs);
}

void selectObjectList(CommandContext& c) {
    openObjectList(c.session.state(), c.dialogs);
}

void ceilingFloor(CommandContext& c) {
    editCeilingFloor(c.dialogs);
}

void showAbout(CommandContext& c) {
    c.dialogs.about();
}

void showUsageHelp(CommandContext& c) {
    c.dialogs.usageHelp();
}

// Zooms, full view and the moves: what the row names. A step of the view's history.
void runNavigation(CommandContext& c) {
    // The ViewStep is built from the view before navigate changes it. Naming it keeps it alive
    // until the function returns, after the change; an unnamed temporary would end at the
    // semicolon.
    const ViewStep step(c.session.state().view, c.session.interaction().viewHistory);
    navigate(c.session.state(), c.row.navigation);
}

// A tool-bar command on the plot state that shows the full view afterwards: a step of the
// view's history.
template <void (*operation)(PlotState&)>
void onView(CommandContext& c) {
    // Built before the operation for the same reason as in runNavigation, so the step spans the
    // change of the view.
    const ViewStep step(c.session.state().view, c.session.interaction().viewHistory);
    operation(c.session.state());
}

// Edit > Undo and Redo: the view goes back to (forth to) the one the history keeps.
void undoView(CommandContext& c) {
    PlotState& state = c.session.state();
    // undo is given the current view. An empty result means there is nothing to undo, and then the
    // view is neither changed nor published.
    if (const std::optional<ViewWindow> view =
            c.session.interaction().viewHistory.undo(state.view)) {
        // The view is assigned first and then published, so publishView sees the restored window.
        state.view = *view;
        publishView(state);
    }
}

void redoView(CommandContext& c) {
    PlotState& state = c.session.state();
    if (const std::optional<ViewWindow> view =
            c.session.interaction().viewHistory.redo(state.view)) {
        // Mirrors undoView: an empty result from redo leaves the view alone.
        state.view = *view;
        publishView(state);
    }
}

bool canUndoView(const CommandTarget& session) {
    return session.interaction().viewHistory.canUndo();
}

bool canRedoView(const CommandTarget& session) {
    return session.interaction().viewHistory.canRedo();
}

void clearRecentFiles(CommandContext& c) {
    c.session.clearRecentFiles();
}

void copyX(CommandContext& c) {
    // The text is built from the layout last shown and the pointer's last x, so the copy matches
    // the readout the user saw.
    host().setClipboardText(copyXText(c.session.state(), c.session.interaction().shownLayout,
                                      c.session.interaction().pointer.lastMouseX));
}

// A row told by its parts, each by name: Row(kCmdFileOpen).menu("Open File...").keys(ctrl('O'))
// .runs(openFile). What is not told is left as CommandRow has it: no text, key, button or
// handler, served by the view.
class Row {
  public:
    // A new row serves its own id alone until through widens the range.
    explicit Row(int id) {
        row_.id = id;
        row_.lastId = id;
    }
    // The row serves every id from its own to `lastId`.
    Row& through(int lastId) {
        row_.lastId = lastId;
        return *this;
    }
    Row& menu(const char* text) {
        row_.menuText = text;
        return *this;
    }
    Row& prompt(const char* text) {
        row_.prompt = text;
        return *this;
    }
    Row& tip(const char* text) {
        row_.toolTip = text;
        return *this;
    }
    Row& keys(KeyChord first, KeyChord second = KeyChord{}, KeyChord third = KeyChord{},
              KeyChord fourth = KeyChord{}) {
        // Unnamed slots keep KeyChord{}; commandOfKey skips any slot whose key is kKeyNone.
        row_.keys = {first, second, third, fourth};
        return *this;
    }
    Row& button(int slot, const char* icon) {
        row_.toolBarSlot = slot;
        row_.icon = icon;
        return *this;
    }
    Row& byFrame() {
        // A Frame-owned row counts as enabled even without a handler, and runCommand returns false
        // for it, which leaves the id to the caller.
        row_.owner = CommandOwner::Frame;
        return *this;
    }
    Row& byApplication() {
        row_.owner = CommandOwner::Application;
        return *this;
    }
    Row& runs(CommandHandler handler) {
        row_.handler = handler;
        return *this;
    }
    Row& navigates(NavigationOp op, MoveStep step = MoveStep::Plain) {
        row_.navigation = Navigation{op, step};
        // Also installs runNavigation as the handler; calling runs afterwards would replace it and
        // leave the navigation unused.
        row_.handler = runNavigation;
        return *this;
    }
    Row& checks(CommandCheck check) {
        row_.checked = check;
        return *this;
    }
    // Enabled only while `check` holds.
    Row& availableWhen(CommandCheck check) {
        // Checked before anything else in isEnabled, so a false check disables the row even when
        // it has a handler.
        row_.available = check;
        return *this;
    }
    // This conversion lets the braced list in buildRows hold Row values and yield a vector of
    // CommandRow.
    operator CommandRow() const { return row_; }

  private:
    CommandRow row_;
};

// Order matters: findCommand and commandOfKey both return the first row that matches. Id ranges
// and key chords must therefore not overlap, or a later row would never be reached.
std::vector<CommandRow> buildRows() {
    using Op = NavigationOp;
    // Short names that keep each navigation row of the table on one line.
    constexpr MoveStep kLittle = MoveStep::Little;
    constexpr MoveStep kBig = MoveStep::Big;
    // clang-format off
    return {
        Row(kShowAllObjects).menu("Show All Objects").prompt("Show all objects").runs(onState<showAllObjects>),
        Row(kHideAllObjects).menu("Hide All Objects").prompt("All objects off.").runs(onState<hideAllObjects>),
        Row(kAddObject).menu("Add Object...").prompt("Add new object.").runs(addNewObject),
        Row(kFullSelectList).menu("Full Select List...").runs(selectObjectList),
        // Navigation.
        // Besides the classic keys, the desktop's: Ctrl+0, Ctrl++ (Ctrl+= on the same key,
        // and the keypad's plus) and Ctrl+-; the View menu lists the three with their keys.
        Row(kCmdFullView).menu("Full View").prompt("Full View  ( Home Key )").tip("Full View  ( Home Key )").keys(plain(kKeyHome), ctrl('0')).button(5, "full_view").navigates(Op::FullView),
        Row(kCmdZoomIn).menu("Zoom In").prompt("Zoom IN  ( INS key )").keys(plain(kKeyInsert), ctrl(kKeyPlus), ctrl(kKeyEqual)).navigates(Op::ZoomIn),
        Row(kCmdZoomOut).menu("Zoom Out").prompt("Zoom OUT  ( Del Key )").keys(plain(kKeyDelete), ctrl(kKeyMinus)).navigates(Op::ZoomOut),
        Row(kCmdZoomXIn).keys(ctrl(kKeyInsert)).navigates(Op::ZoomXIn),
        Row(kCmdZoomXOut).keys(ctrl(kKeyDelete)).navigates(Op::ZoomXOut),
        Row(kCmdZoomYTopIn).keys(shift(kKeyInsert)).navigates(Op::ZoomYTopIn),
        Row(kCmdZoomYTopOut).keys(shift(kKeyDelete)).navigates(Op::ZoomYTopOut),
        Row(kCmdZoomInButton).prompt("Zoom IN  ( INS key )").tip("Zoom IN  ( INS key )").button(3, "zoom_in").navigates(Op::ZoomIn),
        Row(kCmdZoomOutButton).prompt("Zoom OUT  ( Del Key )").tip("Zoom OUT  ( Del Key )").button(4, "zoom_out").navigates(Op::ZoomOut),
        Row(kCmdReload).menu("Reload Command File").prompt("Reload Command File").tip("Reload CMD file.").keys(plain(kKeyF5)).button(1, "reload").runs(reloadFile),
        // Display toggles and cycles.
        Row(kCmdDotSize).prompt("Change DOT size.").tip("Change DOT size.").button(10, "dot_size").runs(onState<cycleDotSize>),
        Row(kCmdLineWidth).prompt("Change Line Width").tip("Change Line Width").button(11, "line_width").runs(onState<cycleLineWidth>),
        Row(kCmdGridLines).prompt("Change Grid  Lines").tip("Change Grid  Lines").button(12, "grid_lines").runs(onState<cycleGridLines>),
        Row(kCmdColorsMenu).menu("Colors (1-32)").byFrame(),
        Row(kCmdSizeCircles).prompt("Toggle Size Circles").tip("Toggle Size Circles").button(13, "size_circles").runs(onState<toggleSizeCircles>),
        // The key is the way back to a hidden menu bar; the View menu shows it beside the entry.
        Row(kCmdToggleMenuBar).menu("Hide Menu Bar").keys(ctrlShift('M')).byFrame(),
        Row(kCmdShowMenuBar).menu("&Show Menu").byFrame(),
        Row(kCmdMoveLeft).prompt("Move Left").tip("Move Left").keys(plain(kKeyLeft)).button(9, "move_left").navigates(Op::MoveLeft),
        Row(kCmdMoveLeftLittle).keys(alt(kKeyLeft)).navigates(Op::MoveLeft, kLittle),
        Row(kCmdMoveLeftBig).keys(ctrl(kKeyLeft)).navigates(Op::MoveLeft, kBig),
        Row(kCmdMoveRight).prompt("Move Right").tip("Move Right").keys(plain(kKeyRight)).button(8, "move_right").navigates(Op::MoveRight),
        Row(kCmdMoveRightLittle).keys(alt(kKeyRight)).navigates(Op::MoveRight, kLittle),
        Row(kCmdMoveRightBig).keys(ctrl(kKeyRight)).navigates(Op::MoveRight, kBig),
        Row(kCmdMoveUp).prompt("Move Up.").tip("Move Up.").keys(plain(kKeyUp)).button(6, "move_up").navigates(Op::MoveUp),
        Row(kCmdMoveUpLittle).keys(alt(kKeyUp)).navigates(Op::MoveUp, kLittle),
        Row(kCmdMoveUpBig).keys(ctrl(kKeyUp), plain(kKeyPageUp)).navigates(Op::MoveUp, kBig),
        Row(kCmdMoveDown).prompt("Move Down").tip("Move Down").keys(plain(kKeyDown)).button(7, "move_down").navigates(Op::MoveDown),
        Row(kCmdMoveDownLittle).keys(alt(kKeyDown)).navigates(Op::MoveDown, kLittle),
        Row(kCmdMoveDownBig).keys(ctrl(kKeyDown), plain(kKeyPageDown)).navigates(Op::MoveDown, kBig),
        Row(kCmdUsageHelp).menu("Usage Help...").prompt("vexil  help").keys(plain(kKeyF1)).byApplication().runs(showUsageHelp),
        // F5 reloads (above): this id of the old key table keeps no key and does nothing.
        Row(kCmdOldReloadKey),
        Row(kCmdRaisePlotTop).prompt("Raise the top of the plot").tip("Raise Plot Top").button(14, "raise_plot_top").runs(onView<raisePlotTop>),
        Row(kCmdLowerPlotTop).prompt("Lower the top of the plot").tip("Lower Plot Top").button(15, "lower_plot_top").runs(onView<lowerPlotTop>),
        Row(kCmdCeilingFloor).menu("MaxCeilFloor...").prompt("Adjust Max Ceil or Max Floor").runs(ceilingFloor),
        Row(kCmdFollowChanges).menu("&Follow File Changes").prompt("Reload when the command file or its data files change").runs(toggleFollowChanges).checks(followingChanges),
        Row(kCmdPositionOnHover).menu("Position on Hover").prompt("Show the position under the pointer in the status bar").runs(togglePositionOnHover).checks(showingPositionOnHover),
        Row(kCmdExportView).menu("&Export View...").prompt("Export the current view to a PNG, SVG or PDF file").runs(exportViewToFile),
        Row(kCmdStopLoading).menu("&Stop Loading").prompt("Stop the load; what was read so far stays (Esc)").byFrame(),
        Row(kCmdRecentFileFirst).through(kCmdRecentFileLast).prompt("Open this file").runs(openRecent),
        Row(kCmdViewStatistics).menu("Statistics").prompt("Show the count, minimum, maximum and mean of y of the points in the view").runs(toggleStatistics).checks(showingStatistics),
        Row(kCmdClearRecentFiles).menu("Clear List").prompt("Empty the list of recent files").runs(clearRecentFiles),
        // The readable style, remembered between runs; the legend shows only with it.
        Row(kCmdViewReadableAxes).menu("&Readable Axes").prompt("Ticks at round values, axis titles, a legend and smooth lines").runs(toggleReadableAxes).checks(readableAxesShown),
        Row(kCmdViewLegend).menu("&Legend").prompt("Show the shown objects' titles and colours with Readable Axes").runs(toggleLegend).checks(legendShown),
        // Object entries of the context menu, one id per slot of the object table.
        Row(kObjectCommandFirst).through(kObjectCommandLast).runs(chooseObject),
        // File and edit.
        Row(kCmdFileOpen).menu("Open File...").prompt("open file").keys(ctrl('O')).runs(openFile),
        Row(kCmdFilePrint).menu("Print...").prompt("Print the current view.").tip("Print").keys(ctrl('P')).button(2, "print").runs(printView),
        Row(kCmdEditCopy).keys(ctrl('C')).runs(copyX),
        Row(kCmdEditCut).keys(ctrl('X')),
        Row(kCmdEditPaste).keys(ctrl('V')),
        // Undo and redo of the view (ui/view_history.h).
        Row(kCmdEditUndo).menu("Undo").prompt("Undo the last change of the view").keys(ctrl('Z'), alt(kKeyBackspace)).runs(undoView).availableWhen(canUndoView),
        Row(kCmdEditRedo).menu("Redo").prompt("Redo the change of the view undone last").keys(ctrlShift('Z'), ctrl('Y')).runs(redoView).availableWhen(canRedoView),
        Row(kCmdAppAbout).menu("&About vexil...").prompt("Display program information, version number and copyright").tip("About").byApplication().runs(showAbout),
        Row(kCmdAppExit).menu("E&xit").prompt("Quit the application").keys(ctrl('Q')).byFrame(),
        Row(kCmdNextPane).keys(plain(kKeyF6)),
        Row(kCmdPreviousPane).keys(shift(kKeyF6)),
        Row(kCmdViewToolBar).menu("&Toolbar").prompt("Show or hide the toolbar").byFrame(),
        Row(kCmdViewStatusBar).menu("&Status Bar").prompt("Show or hide the status bar").byFrame(),
    };
    // clang-format on
}

// A separator follows these tool-bar slots.
constexpr std::array<int, 5> kToolBarGroupEnds{1, 2, 5, 9, 13};

}  // namespace

const std::vector<CommandRow>& commandRows() {
    // A function-local static, so the table is built once, on the first call, with initialisation
    // that is thread-safe since C++11.
    static const std::vector<CommandRow> rows = buildRows();
    return rows;
}

const CommandRow* findCommand(int id) {
    for (const CommandRow& r : commandRows())
        if (id >= r.id && id <= r.lastId) return &r;
    return nullptr;
}

bool runCommand(CommandTarget& session, Dialogs& dialogs, int id) {
    const CommandRow* r = findCommand(id);
    // Ids with no row, and rows with no handler such as Cut, Paste, the pane keys or the frame's
    // own commands, return false.
    if (!r || !r->handler) return false;
    CommandContext context{session, dialogs, id, *r};
    r->handler(context);
    return true;
}

bool isChecked(const CommandTarget& session, int id) {
    const CommandRow* r = findCommand(id);
    // A row without a checked function reads as unchecked.
    return r && r->checked && r->checked(session);
}

bool isEnabled(const CommandTarget& session, int id) {
    const CommandRow* r = findCommand(id);
    if (!r) return false;
    if (r->available && !r->available(session)) return false;
    // Rows that neither have a handler nor belong to the frame, such as Cut and Paste, show as
    // disabled.
    return r->handler || r->owner == CommandOwner::Frame;
}

std::vector<int> toolBarLayout() {
    std::vector<const CommandRow*> buttons;
    for (const CommandRow& r : commandRows())
        if (r.toolBarSlot > 0) buttons.push_back(&r);
    // The table gives each slot from 1 to 15 exactly once, so the sort's lack of stability cannot
    // change the order.
    std::sort(buttons.begin(), buttons.end(), [](const CommandRow* a, const CommandRow* b) {
        return a->toolBarSlot < b->toolBarSlot;
    });
    std::vector<int> layout;
    for (const CommandRow* r : buttons) {
        layout.push_back(r->id);
        // A separator follows each group end: reload | print | zoom in, zoom out, full view | up,
        // down, right, left | dot size, line width, grid, circles | raise, lower.
        if (std::find(kToolBarGroupEnds.begin(), kToolBarGroupEnds.end(), r->toolBarSlot) !=
            kToolBarGroupEnds.end())
            layout.push_back(kCmdNone);
    }
    return layout;
}

int commandOfKey(const KeyChord& chord) {
    for (const CommandRow& r : commandRows())
        for (const KeyChord& k : r.keys)
            if (k.key != kKeyNone && k == chord) return r.id;
    return kCmdNone;
}
