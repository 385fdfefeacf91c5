#pragma once

#include <functional>

#include "ui/object_forms.h"

// Object dialogs for tests: each dialog runs the test's function on the form it is given
// (the "user") and returns its answer (true: OK). A dialog with no function cancels.
// Counts how often each dialog was opened and keeps what it was opened with.
struct ScriptedObjectDialogs : ObjectDialogs {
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
