#pragma once

#include <array>
#include <vector>

#include "ui/command_ids.h"
#include "ui/navigation_commands.h"
#include "ui/view_input.h"

class CommandTarget;
class Dialogs;
struct CommandRow;

// What a command's handler is given: the session, the dialogs to ask the user with, the id
// that was run (one handler may serve a range of ids) and the row serving it.
struct CommandContext {
    CommandTarget& session;
    Dialogs& dialogs;
    int id;
    const CommandRow& row;
};

using CommandHandler = void (*)(CommandContext& context);
using CommandCheck = bool (*)(const CommandTarget& session);

// Who carries a command out. The window offers every command to the view's rows first and
// runs its own only when the view has no handler for the id.
enum class CommandOwner { View, Frame, Application };

// One command: its texts, keys, tool-bar place and behaviour. Texts are the program's own;
// "" means none.
struct CommandRow {
    int id = kCmdNone;
    int lastId = kCmdNone;           // the last id of a range served by this row; id for one id
    const char* menuText = "";       // with its '&' mnemonic
    const char* prompt = "";         // status-bar text while the entry or button is under the mouse
    const char* toolTip = "";        // a tool-bar button's tip; no tip when ""
    std::array<KeyChord, 4> keys{};  // accelerators; key kKeyNone ends the list
    int toolBarSlot = 0;             // 1..15 from the left; 0 for none
    const char* icon = "";           // resource name of the button's picture
    CommandOwner owner = CommandOwner::View;
    CommandHandler handler = nullptr;  // nullptr: nothing happens (yet)
    CommandCheck checked = nullptr;    // nullptr: never shows a check mark
    CommandCheck available = nullptr;  // nullptr: enabled whenever it has a handler
    Navigation navigation;             // what a navigation command does; its handler reads it
};

// Every command of the menus, accelerators, tool bar and context menu, ordered by id.
const std::vector<CommandRow>& commandRows();

// The row serving `id` (its own or a range's); nullptr for an unknown id.
const CommandRow* findCommand(int id);

// Runs the view's or application's handler of `id`. Returns false, doing nothing, when the
// id has no such handler (the window may then have its own).
bool runCommand(CommandTarget& session, Dialogs& dialogs, int id);

// Whether the id's menu entry shows a check mark now.
bool isChecked(const CommandTarget& session, int id);

// Whether the id can be carried out: it has a handler and, when its row asks, there is
// something for it to do now (Undo, Redo), or the window carries it out.
bool isEnabled(const CommandTarget& session, int id);

// The tool bar from left to right: command ids, kCmdNone for a separator.
std::vector<int> toolBarLayout();

// The command of a key press with its modifiers; kCmdNone when the key is no accelerator.
int commandOfKey(const KeyChord& chord);
