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
#include "ui/navigation_commands.h"
#include "ui/object_forms.h"
#include "ui/object_list.h"
#include "ui/pointer_tools.h"
#include "ui/toggles.h"

namespace {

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
    const std::optional<std::string> path = c.dialogs.chooseFile(c.session.state().commandFileName);
    if (!path || path->empty()) return;
    c.session.load(*path, 1, 0);  // `exit` in the file ends nothing here
}

void openRecent(CommandContext& c) {
    c.session.openRecentFile(static_cast<std::size_t>(c.id - kCmdRecentFileFirst));
}

void reloadFile(CommandContext& c) {
    c.session.reload();
}

void toggleFollowChanges(CommandContext& c) {
    c.session.setFollowChanges(!c.session.followChanges());
}

bool followingChanges(const CommandTarget& session) {
    return session.followChanges();
}

void exportViewToFile(CommandContext& c) {
    exportView(c.session, c.dialogs);
}

void printView(CommandContext& c) {
    c.session.print(false);
}

// An object entry of the context menu: toggles its object, or edits it while Ctrl is held.
void chooseObject(CommandContext& c) {
    toggleOrEditObject(c.session.state(), c.dialogs, c.id, host().controlDown());
}

// A command that works on the plot state alone: Show/Hide All and the tool-bar toggles.
template <void (*operation)(PlotState&)>
void onState(CommandContext& c) {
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

// Zooms, full view and the moves: one handler for every id of the navigation tables.
void navigate(CommandContext& c) {
    runNavigationCommand(c.session.state(), c.id);
}

void copyX(CommandContext& c) {
    host().setClipboardText(copyXText(c.session.state(), c.session.interaction().shownLayout,
                                      c.session.interaction().pointer.lastMouseX));
}

// One row per id; `lastId` 0 means the row serves its own id only.
CommandRow row(int id, const char* menuText, const char* prompt, const char* toolTip,
               std::array<KeyChord, 2> keys, int slot, const char* icon, CommandOwner owner,
               CommandHandler handler, int lastId = 0) {
    CommandRow r;
    r.id = id;
    r.lastId = lastId ? lastId : id;
    r.menuText = menuText;
    r.prompt = prompt;
    r.toolTip = toolTip;
    r.keys = keys;
    r.toolBarSlot = slot;
    r.icon = icon;
    r.owner = owner;
    r.handler = handler;
    return r;
}

constexpr CommandOwner kView = CommandOwner::View;
constexpr CommandOwner kFrame = CommandOwner::Frame;
constexpr CommandOwner kApp = CommandOwner::Application;

std::vector<CommandRow> buildRows() {
    const std::array<KeyChord, 2> none{};
    // clang-format off
    std::vector<CommandRow> rows = {
        row(kShowAllObjects, "Show All Objects", "Show all objects", "", none, 0, "", kView, onState<showAllObjects>),
        row(kHideAllObjects, "Hide All Objects", "All objects off.", "", none, 0, "", kView, onState<hideAllObjects>),
        row(kAddObject, "Add Object...", "Add new object.", "", none, 0, "", kView, addNewObject),
        row(kFullSelectList, "Full Select List...", "", "", none, 0, "", kView, selectObjectList),
        // Navigation.
        row(32775, "", "Full View  ( Home Key )", "Full View  ( Home Key )", {plain(kKeyHome)}, 5, "full_view", kView, navigate),
        row(32776, "", "", "", {plain(kKeyInsert)}, 0, "", kView, navigate),
        row(32777, "", "", "", {plain(kKeyDelete)}, 0, "", kView, navigate),
        row(32778, "", "", "", {ctrl(kKeyInsert)}, 0, "", kView, navigate),
        row(32779, "", "", "", {ctrl(kKeyDelete)}, 0, "", kView, navigate),
        row(32780, "", "", "", {shift(kKeyInsert)}, 0, "", kView, navigate),
        row(32781, "", "", "", {shift(kKeyDelete)}, 0, "", kView, navigate),
        row(32785, "", "Zoom IN  ( INS key )", "Zoom IN  ( INS key )", none, 3, "zoom_in", kView, navigate),
        row(32786, "", "Zoom OUT  ( Del Key )", "Zoom OUT  ( Del Key )", none, 4, "zoom_out", kView, navigate),
        row(kCmdReload, "Reload Command File", "Reload Command File", "Reload CMD file.", {plain(kKeyF5)}, 1, "reload", kView, reloadFile),
        // Display toggles and cycles.
        row(32788, "", "Change DOT size.", "Change DOT size.", none, 10, "dot_size", kView, onState<cycleDotSize>),
        row(32789, "", "Change Line Width", "Change Line Width", none, 11, "line_width", kView, onState<cycleLineWidth>),
        row(32791, "", "Change Grid  Lines", "Change Grid  Lines", none, 12, "grid_lines", kView, onState<cycleGridLines>),
        row(kCmdColorsMenu, "Colors (1-32)", "", "", none, 0, "", kFrame, nullptr),
        row(32800, "", "Toggle Size Circles", "Toggle Size Circles", none, 13, "size_circles", kView, onState<toggleSizeCircles>),
        // The key is the way back to a hidden menu bar; the View menu shows it beside the entry.
        row(kCmdToggleMenuBar, "Hide Menu Bar", "", "", {ctrlShift('M')}, 0, "", kFrame, nullptr),
        row(kCmdShowMenuBar, "&Show Menu", "", "", none, 0, "", kFrame, nullptr),
        row(32930, "", "Move Left", "Move Left", {plain(kKeyLeft)}, 9, "move_left", kView, navigate),
        row(32931, "", "", "", {alt(kKeyLeft)}, 0, "", kView, navigate),
        row(32932, "", "", "", {ctrl(kKeyLeft)}, 0, "", kView, navigate),
        row(32933, "", "Move Right", "Move Right", {plain(kKeyRight)}, 8, "move_right", kView, navigate),
        row(32934, "", "", "", {alt(kKeyRight)}, 0, "", kView, navigate),
        row(32935, "", "", "", {ctrl(kKeyRight)}, 0, "", kView, navigate),
        row(32936, "", "Move Up.", "Move Up.", {plain(kKeyUp)}, 6, "move_up", kView, navigate),
        row(32937, "", "", "", {alt(kKeyUp)}, 0, "", kView, navigate),
        row(32938, "", "", "", {ctrl(kKeyUp), plain(kKeyPageUp)}, 0, "", kView, navigate),
        row(32940, "", "Move Down", "Move Down", {plain(kKeyDown)}, 7, "move_down", kView, navigate),
        row(32941, "", "", "", {alt(kKeyDown)}, 0, "", kView, navigate),
        row(32942, "", "", "", {ctrl(kKeyDown), plain(kKeyPageDown)}, 0, "", kView, navigate),
        row(kCmdUsageHelp, "Usage Help...", "vexil  help", "", none, 0, "", kApp, showUsageHelp),
        // F5 reloads (above): this id of the old key table keeps no key and does nothing.
        row(33000, "", "", "", none, 0, "", kView, nullptr),
        row(33002, "", "Raise the top of the plot", "Raise Plot Top", none, 14, "raise_plot_top", kView, onState<raisePlotTop>),
        row(33005, "", "Lower the top of the plot", "Lower Plot Top", none, 15, "lower_plot_top", kView, onState<lowerPlotTop>),
        row(kCmdCeilingFloor, "MaxCeilFloor...", "Adjust Max Ceil or Max Floor", "", none, 0, "", kView, ceilingFloor),
        row(kCmdFollowChanges, "&Follow File Changes", "Reload when the command file or its data files change", "", none, 0, "", kView, toggleFollowChanges),
        row(kCmdExportView, "&Export View...", "Export the current view to a PNG, SVG or PDF file", "", none, 0, "", kView, exportViewToFile),
        row(kCmdStopLoading, "&Stop Loading", "Stop the load; what was read so far stays (Esc)", "", none, 0, "", kFrame, nullptr),
        row(kCmdRecentFileFirst, "", "Open this file", "", none, 0, "", kView, openRecent, kCmdRecentFileLast),
        // Object entries of the context menu, one id per slot of the object table.
        row(kObjectCommandFirst, "", "", "", none, 0, "", kView, chooseObject, kObjectCommandLast),
        // File and edit.
        row(kCmdFileOpen, "Open File...", "open file", "", {ctrl('O')}, 0, "", kView, openFile),
        row(kCmdFilePrint, "Print...", "Print the current view.", "Print", {ctrl('P')}, 2, "print", kView, printView),
        row(kCmdEditCopy, "", "", "", {ctrl('C')}, 0, "", kView, copyX),
        row(57635, "", "", "", {ctrl('X')}, 0, "", kView, nullptr),
        row(57637, "", "", "", {ctrl('V')}, 0, "", kView, nullptr),
        row(57643, "", "", "", {alt(kKeyBackspace), ctrl('Z')}, 0, "", kView, nullptr),
        row(kCmdAppAbout, "&About vexil...", "Display program information, version number and copyright", "About", none, 0, "", kApp, showAbout),
        row(kCmdAppExit, "E&xit", "Quit the application", "", none, 0, "", kFrame, nullptr),
        row(57680, "", "", "", {plain(kKeyF6)}, 0, "", kView, nullptr),
        row(57681, "", "", "", {shift(kKeyF6)}, 0, "", kView, nullptr),
        row(kCmdViewToolBar, "&Toolbar", "Show or hide the toolbar", "", none, 0, "", kFrame, nullptr),
        row(kCmdViewStatusBar, "&Status Bar", "Show or hide the status bar", "", none, 0, "", kFrame, nullptr),
    };
    // clang-format on
    for (CommandRow& r : rows)
        if (r.id == kCmdFollowChanges) r.checked = followingChanges;
    return rows;
}

// A separator follows these tool-bar slots.
constexpr std::array<int, 5> kToolBarGroupEnds{1, 2, 5, 9, 13};

}  // namespace

const std::vector<CommandRow>& commandRows() {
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
    if (!r || !r->handler) return false;
    CommandContext context{session, dialogs, id};
    r->handler(context);
    return true;
}

bool isChecked(const CommandTarget& session, int id) {
    const CommandRow* r = findCommand(id);
    return r && r->checked && r->checked(session);
}

bool isEnabled(const CommandTarget&, int id) {
    const CommandRow* r = findCommand(id);
    return r && (r->handler || r->owner == CommandOwner::Frame);
}

std::vector<int> toolBarLayout() {
    std::vector<const CommandRow*> buttons;
    for (const CommandRow& r : commandRows())
        if (r.toolBarSlot > 0) buttons.push_back(&r);
    std::sort(buttons.begin(), buttons.end(), [](const CommandRow* a, const CommandRow* b) {
        return a->toolBarSlot < b->toolBarSlot;
    });
    std::vector<int> layout;
    for (const CommandRow* r : buttons) {
        layout.push_back(r->id);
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
