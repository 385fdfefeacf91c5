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
    // Answers of the form dialogs in order: each fills the form as a user would and returns
    // true for OK, false for Cancel.
    std::deque<std::function<bool(ObjectPropsForm&)>> objectProps;
    std::deque<std::function<bool(DataPointsForm&)>> dataPoints;
    std::deque<std::function<bool(CeilingFloorForm&)>> ceilingFloor;
    std::deque<std::function<bool(ObjectSelectionForm&)>> objectSelection;

    // What was asked, in order: "chooseFile <initial path>", "objectProps", "dataPoints",
    // "ceilingFloor", "objectSelection", "about", "usageHelp".
    std::vector<std::string> asked;

    std::optional<std::string> chooseFile(const std::string& initialPath) override;
    bool editObjectProps(ObjectPropsForm& form) override;
    bool enterDataPoints(DataPointsForm& form) override;
    bool editCeilingFloor(CeilingFloorForm& form) override;
    bool selectObjects(ObjectSelectionForm& form) override;
    void about() override;
    void usageHelp() override;
};
