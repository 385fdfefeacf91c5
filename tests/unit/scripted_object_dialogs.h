#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/dialogs.h"
#include "ui/object_forms.h"

// The object dialogs for tests: each one runs the test's function on the form it is given
// (the "user", the same every time it opens) and returns its answer (true: OK). A dialog with
// no function cancels. Counts how often each dialog was opened and keeps the form it was
// opened with. The other dialogs are cancelled at once.
struct ScriptedObjectDialogs : Dialogs {
    std::function<bool(ObjectPropsForm&)> props;
    std::function<bool(DataPointsForm&)> points;
    std::function<bool(CeilingFloorForm&)> ceilingFloor;
    std::function<bool(ObjectSelectionForm&)> selection;

    int propsOpened = 0, pointsOpened = 0, ceilingFloorOpened = 0, selectionOpened = 0;
    ObjectPropsForm propsShown;
    DataPointsForm pointsShown;
    CeilingFloorForm ceilingFloorShown;
    ObjectSelectionForm selectionShown;

    bool editObjectProps(ObjectPropsForm& form) override {
        return run(props, form, propsShown, propsOpened);
    }
    bool enterDataPoints(DataPointsForm& form) override {
        return run(points, form, pointsShown, pointsOpened);
    }
    bool editCeilingFloor(CeilingFloorForm& form) override {
        return run(ceilingFloor, form, ceilingFloorShown, ceilingFloorOpened);
    }
    bool selectObjects(ObjectSelectionForm& form) override {
        return run(selection, form, selectionShown, selectionOpened);
    }

    std::optional<std::string> chooseFile(const std::string&) override { return std::nullopt; }
    int chooseFromObjectMenu(const PlotState&, Point) override { return 0; }
    void about() override {}
    void usageHelp() override {}

  private:
    template <typename Form>
    static bool run(const std::function<bool(Form&)>& user, Form& form, Form& shown, int& opened) {
        ++opened;
        shown = form;
        if (!user) return false;
        Form edited = form;  // a cancelled dialog leaves the caller's form alone
        if (!user(edited)) return false;
        form = edited;
        return true;
    }
};
