#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs.h"
#include "ui/object_forms.h"

// Dialogs for tests: the answers are scripted beforehand and every question is recorded.
// A question with no answer is cancelled, as a user closing the dialog would.
class ScriptedDialogs : public Dialogs {
  public:
    // Answers of chooseFile in order; std::nullopt answers Cancel.
    std::deque<std::optional<std::string>> files;
    // Answers of chooseExportFile in order, the same way.
    std::deque<std::optional<std::string>> exportFiles;

    // The "user" of each form dialog: fills the form as a user would and returns true for OK,
    // false for Cancel; the same every time the dialog opens, and no function cancels. As the
    // real dialogs do, a cancelled dialog leaves the caller's form as it was given.
    std::function<bool(ObjectPropsForm&)> props;
    std::function<bool(DataPointsForm&)> points;
    std::function<bool(CeilingFloorForm&)> ceilingFloor;
    std::function<bool(ObjectSelectionForm&)> selection;
    // How often each form dialog opened, and the form it last opened with.
    int propsOpened = 0, pointsOpened = 0, ceilingFloorOpened = 0, selectionOpened = 0;
    ObjectPropsForm propsShown;
    DataPointsForm pointsShown;
    CeilingFloorForm ceilingFloorShown;
    ObjectSelectionForm selectionShown;

    // Answers of the context menu in order: the command id chosen; 0 (or none left)
    // dismisses it. Where it was opened, in order.
    std::deque<int> objectMenu;
    std::vector<Point> objectMenuPositions;

    // What was asked, in order: "chooseFile <initial path>", "chooseExportFile <proposed>",
    // "objectProps", "dataPoints", "ceilingFloor", "objectSelection", "objectMenu", "about",
    // "usageHelp".
    std::vector<std::string> asked;

    std::optional<std::string> chooseFile(const std::string& initialPath) override;
    std::optional<std::string> chooseExportFile(const std::string& proposedPath) override;
    bool editObjectProps(ObjectPropsForm& form) override;
    bool enterDataPoints(DataPointsForm& form) override;
    bool editCeilingFloor(CeilingFloorForm& form) override;
    bool selectObjects(ObjectSelectionForm& form) override;
    int chooseFromObjectMenu(const PlotState& state, Point position) override;
    void about() override;
    void usageHelp() override;
};
