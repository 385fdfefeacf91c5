/*
 * Implements ObjectDialogs by running each form dialog modally over parent_ through runDialog.
 * runDialog copies the dialog's form back into the caller's form only when the dialog was
 * accepted, so Cancel leaves it untouched.
 */
#include "ui/qt/qt_object_dialogs.h"

#include "ui/qt/data_points_dialog.h"
#include "ui/qt/max_ceil_floor_dialog.h"
#include "ui/qt/obj_props_dialog.h"
#include "ui/qt/object_selection_dialog.h"

namespace {

// Runs the dialog; on OK the form takes what it holds.
template <typename Dialog, typename Form>
bool runDialog(QWidget* parent, Form& form) {
    Dialog dialog(form, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    form = dialog.form();
    return true;
}

}  // namespace

bool QtObjectDialogs::editObjectProps(ObjectPropsForm& form) {
    return runDialog<CDlgObjProps>(parent_, form);
}

bool QtObjectDialogs::enterDataPoints(DataPointsForm& form) {
    return runDialog<DataPoints>(parent_, form);
}

bool QtObjectDialogs::editCeilingFloor(CeilingFloorForm& form) {
    return runDialog<DlgMaxCeilFloor>(parent_, form);
}

bool QtObjectDialogs::selectObjects(ObjectSelectionForm& form) {
    return runDialog<CObjList>(parent_, form);
}
