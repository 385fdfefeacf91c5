#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/plot_types.h"
#include "ui/command_ids.h"
#include "ui/object_forms.h"

struct PlotState;
struct ContextMenuEvent;
class Dialogs;
class CommandTarget;

// The object list: the context menu's object entries and commands, showing and hiding
// objects, and the Object Selection dialog.

// Object entries have command ids of their own, one per slot of the table, in a range that no
// other command uses (ui/command_ids.h): entry i is kObjectCommandFirst + 1 + i.
// kObjectCommandFirst itself names no object.
constexpr int objectCommandId(int index) {
    return kObjectCommandFirst + 1 + index;
}
// The object index an id names, or -1 when the id is outside the object entries.
int objectIndexOfCommand(int commandId);

// The context menu's commands after the separator, in menu order.
struct ObjectMenuCommand {
    int id;
    const char* text;
};
extern const std::array<ObjectMenuCommand, 4> kObjectMenuCommands;

// Objects per submenu of the context menu.
constexpr int kObjectMenuGroupSize = 35;

// One submenu of object entries: objects first..last (inclusive), labelled "first -> last".
struct ObjectMenuGroup {
    int first;
    int last;
    std::string label;
};
// How n objects are laid out: the first directCount as direct entries, the rest in
// submenus. Each submenu takes one place off the direct entries, so the top level stays at
// about 35: 40 objects give 34 direct entries and "34 -> 39"; 500 give 21 and 14 submenus,
// "21 -> 55" up to "476 -> 499".
struct ObjectMenuLayout {
    int directCount = 0;
    std::vector<ObjectMenuGroup> groups;
};
ObjectMenuLayout layoutObjectMenu(int objectCount);

// An object entry chosen: without Ctrl its visibility flips and the view repaints; with Ctrl
// its properties dialog opens and the view repaints only when that is closed with OK. An id
// that names no live object does nothing.
void toggleOrEditObject(PlotState& state, Dialogs& dialogs, int commandId, bool controlDown);

// Every live object shown (or hidden); the view repaints.
void showAllObjects(PlotState& state);
void hideAllObjects(PlotState& state);

// The Object Selection dialog's contents: the live objects' titles, checked where visible.
ObjectSelectionForm makeObjectSelection(const PlotState& state);
// "Set All" (on 1) and "Clear All" (on 0).
void setAllChecks(ObjectSelectionForm& form, int on);
// OK: each object whose check differs from its visibility takes the check. Repaints only when
// something changed; returns the number of objects changed.
int applyObjectList(PlotState& state, const ObjectSelectionForm& form);
// The Object Selection dialog: applied on OK, nothing changes on Cancel.
void openObjectList(PlotState& state, Dialogs& dialogs);

// Where the context menu opens, in client pixels of a view of `view` size. A right click opens
// it at the click. A request from the keyboard (the Menu key, Shift+F10) opens it at the
// pointer when the pointer is inside the view, else at the view's top-left corner, never at
// a corner of the screen.
Point contextMenuPosition(bool fromKeyboard, Point clicked, Point pointer, Size view);

// The context menu: the user chooses from the objects and commands, and the choice runs as
// the command it names (an object entry toggles or, with Ctrl held, edits its object).
void runContextMenu(CommandTarget& session, Dialogs& dialogs, const ContextMenuEvent& event);
