#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs.h"

// Dialogs for tests: every answer is scripted beforehand and every question is recorded.
// A question with no answer left is cancelled, as a user closing the dialog would.
class ScriptedDialogs : public Dialogs {
  public:
    // Answers of chooseFile in order; std::nullopt answers Cancel.
    std::deque<std::optional<std::string>> files;
    // Answers of chooseExportFile in order, the same way.
    std::deque<std::optional<std::string>> exportFiles;
    // Answers of the form dialogs in order: each fills the form as a user would and returns
    // true for OK, false for Cancel.
    std::deque<std::function<bool(ObjectPropsForm&)>> objectProps;
    std::deque<std::function<bool(DataPointsForm&)>> dataPoints;
    std::deque<std::function<bool(CeilingFloorForm&)>> ceilingFloor;
    std::deque<std::function<bool(ObjectSelectionForm&)>> objectSelection;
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
