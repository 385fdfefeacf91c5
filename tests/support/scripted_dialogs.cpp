/*
 * Implements the scripted test dialogs. Each call first appends a tag for the question to `asked`,
 * then answers it. The file choosers take the next scripted answer from their queue and give
 * std::nullopt (Cancel) once the queue is empty. The form dialogs share one helper that counts the
 * opening, keeps a copy of the form as shown, and lets the test's function edit a copy. The object
 * menu takes the next command id and records where it opened, while about and usage help are only
 * recorded.
 */
#include "support/scripted_dialogs.h"

namespace {

template <typename Form>
bool answer(const std::function<bool(Form&)>& user, Form& form, Form& shown, int& opened) {
    // The count and the shown copy are taken before the user runs, so an opening with no function
    // or a cancel is still recorded.
    ++opened;
    shown = form;
    if (!user) return false;
    Form edited = form;  // a cancelled dialog leaves the caller's form alone
    if (!user(edited)) return false;
    // Only OK copies the edits back, so the caller sees all of them or none.
    form = edited;
    return true;
}

std::optional<std::string> nextFile(std::deque<std::optional<std::string>>& script) {
    if (script.empty()) return std::nullopt;
    std::optional<std::string> next = std::move(script.front());
    script.pop_front();
    return next;
}

}  // namespace

std::optional<std::string> ScriptedDialogs::chooseFile(const std::string& initialPath) {
    asked.push_back("chooseFile " + initialPath);
    return nextFile(files);
}

std::optional<std::string> ScriptedDialogs::chooseExportFile(const std::string& proposedPath) {
    asked.push_back("chooseExportFile " + proposedPath);
    return nextFile(exportFiles);
}

bool ScriptedDialogs::editObjectProps(ObjectPropsForm& form) {
    asked.emplace_back("objectProps");
    return answer(props, form, propsShown, propsOpened);
}

bool ScriptedDialogs::enterDataPoints(DataPointsForm& form) {
    asked.emplace_back("dataPoints");
    return answer(points, form, pointsShown, pointsOpened);
}

bool ScriptedDialogs::editCeilingFloor(CeilingFloorForm& form) {
    asked.emplace_back("ceilingFloor");
    return answer(ceilingFloor, form, ceilingFloorShown, ceilingFloorOpened);
}

bool ScriptedDialogs::selectObjects(ObjectSelectionForm& form) {
    asked.emplace_back("objectSelection");
    return answer(selection, form, selectionShown, selectionOpened);
}

int ScriptedDialogs::chooseFromObjectMenu(const PlotState&, Point position) {
    asked.emplace_back("objectMenu");
    objectMenuPositions.push_back(position);
    // An empty script answers 0, which dismisses the menu, but the position is still recorded.
    if (objectMenu.empty()) return 0;
    const int id = objectMenu.front();
    objectMenu.pop_front();
    return id;
}

void ScriptedDialogs::about() {
    asked.emplace_back("about");
}

void ScriptedDialogs::usageHelp() {
    asked.emplace_back("usageHelp");
}
