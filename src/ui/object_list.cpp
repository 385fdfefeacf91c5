/*
 * Turns the plot's live objects into context-menu entries and visibility changes. An object
 * entry's command id is its index offset from kObjectCommandFirst, and layoutObjectMenu splits the
 * indices between direct entries and submenus. Visibility changes are written straight into the
 * state's objects, and each path repaints through host(). The Object Selection dialog works on a
 * form: makeObjectSelection fills it, the dialog edits it, and applyObjectList writes it back. The
 * context menu picks a position, lets the dialogs choose an id, and hands that id to runCommand.
 */
#include "ui/object_list.h"

#include <algorithm>

#include "model/plot_state.h"
#include "platform/host.h"
#include "ui/command_target.h"
#include "ui/commands.h"
#include "ui/dialogs.h"
#include "ui/view_input.h"
#include "util/format.h"

const std::array<ObjectMenuCommand, 4> kObjectMenuCommands = {{
    {kHideAllObjects, "Hide All Objects"},
    {kShowAllObjects, "Show All Objects"},
    {kFullSelectList, "Full Select List..."},
    {kAddObject, "Add Object..."},
}};

int objectIndexOfCommand(int commandId) {
    // kObjectCommandFirst itself gives -1; kObjectCommandFirst + 1 gives index 0.
    if (commandId <= kObjectCommandFirst || commandId > kObjectCommandLast) return -1;
    return commandId - kObjectCommandFirst - 1;
}

ObjectMenuLayout layoutObjectMenu(int objectCount) {
    ObjectMenuLayout layout;
    const int n = std::clamp(objectCount, 0, kMaxObjects);
    // Each full group of 35 costs one direct place. For example, 34 objects give direct 35, so all
    // 34 are direct and there are no groups; 35 objects give direct 34 and one group, "34 -> 34".
    const int direct = kObjectMenuGroupSize - n / kObjectMenuGroupSize;
    layout.directCount = std::min(n, direct);
    for (int g = direct; g < n; g += kObjectMenuGroupSize) {
        const int last = std::min(g + kObjectMenuGroupSize - 1, n - 1);
        layout.groups.push_back({g, last, formatString("%d -> %d", g, last)});
    }
    return layout;
}

void toggleOrEditObject(PlotState& state, Dialogs& dialogs, int commandId, bool controlDown) {
    const int i = objectIndexOfCommand(commandId);
    // An id inside the object range can still name a slot beyond the live objects.
    if (i < 0 || i >= state.objectCount) return;
    if (!controlDown) {
        state.object(i).toggleVisible();
        host().repaintView();
    } else if (editObjectProperties(state.object(i), dialogs)) {
        host().repaintView();
    }
}

namespace {

void setAllVisible(PlotState& state, int visible) {
    for (int i = 0; i < state.objectCount; ++i)
        state.object(i).setVisible(visible);
    host().repaintView();
}

}  // namespace

void showAllObjects(PlotState& state) {
    setAllVisible(state, 1);
}

void hideAllObjects(PlotState& state) {
    setAllVisible(state, 0);
}

ObjectSelectionForm makeObjectSelection(const PlotState& state) {
    ObjectSelectionForm form;
    for (int i = 0; i < state.objectCount; ++i) {
        form.titles.push_back(state.object(i).title);
        form.checked.push_back(state.object(i).getVisible() != 0 ? 1 : 0);
    }
    return form;
}

void setAllChecks(ObjectSelectionForm& form, int on) {
    std::fill(form.checked.begin(), form.checked.end(), on != 0 ? 1 : 0);
}

int applyObjectList(PlotState& state, const ObjectSelectionForm& form) {
    // Only the shorter of the two is walked, so a form whose length differs from objectCount is
    // never indexed past its end.
    const int n = std::min(state.objectCount, static_cast<int>(form.checked.size()));
    int changes = 0;
    for (int i = n - 1; i >= 0; --i) {
        // Any nonzero check counts as checked, so it compares equal to a visible flag of 1.
        const int checked = form.checked[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
        if (checked != state.object(i).getVisible()) {
            state.object(i).setVisible(checked);
            ++changes;
        }
    }
    if (changes > 0) host().repaintView();
    return changes;
}

void openObjectList(PlotState& state, Dialogs& dialogs) {
    ObjectSelectionForm form = makeObjectSelection(state);
    // The form is applied only when selectObjects returns nonzero.
    if (dialogs.selectObjects(form)) applyObjectList(state, form);
}

Point contextMenuPosition(bool fromKeyboard, Point clicked, Point pointer, Size view) {
    if (!fromKeyboard) return clicked;
    const bool inside =
        pointer.x >= 0 && pointer.y >= 0 && pointer.x < view.width && pointer.y < view.height;
    // The top-left corner is given as client (0, 0).
    return inside ? pointer : Point{0, 0};
}

void runContextMenu(CommandTarget& session, Dialogs& dialogs, const ContextMenuEvent& event) {
    const Point at =
        contextMenuPosition(event.fromKeyboard, event.position, event.pointer, event.viewSize);
    const int id = dialogs.chooseFromObjectMenu(session.state(), at);
    // An id of 0 means nothing was chosen.
    if (id != 0) runCommand(session, dialogs, id);
}
