/*
 * Implements Dialogs with Qt widgets, each running modally over parent_. A QPointer holds parent_,
 * so a deleted parent reads as null. The file choosers report a cancel as nullopt. The form
 * dialogs share runFormDialog, so the caller's form changes only on OK. The context menu is built
 * anew on each call, with an optional lead action at its top.
 */
#include "ui/qt/qt_dialogs.h"

#include <QAction>
#include <QFileDialog>
#include <QString>

#include "platform/qt/paths.h"
#include "ui/qt/about_dialog.h"
#include "ui/qt/data_points_dialog.h"
#include "ui/qt/max_ceil_floor_dialog.h"
#include "ui/qt/obj_props_dialog.h"
#include "ui/qt/object_menu.h"
#include "ui/qt/object_selection_dialog.h"
#include "ui/qt/usage_help_dialog.h"
#include "ui/qt/user_menu.h"

std::optional<std::string> QtDialogs::chooseFile(const std::string& initialPath) {
    const QString path =
        QFileDialog::getOpenFileName(parent_.data(), QStringLiteral("Open"), pathText(initialPath));
    // The file dialogs return an empty path when cancelled.
    if (path.isEmpty()) return std::nullopt;
    return pathBytes(path);
}

std::optional<std::string> QtDialogs::chooseExportFile(const std::string& proposedPath) {
    const QString path = QFileDialog::getSaveFileName(
        parent_.data(), QStringLiteral("Export View"), pathText(proposedPath),
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF page (*.pdf)"));
    if (path.isEmpty()) return std::nullopt;
    return pathBytes(path);
}

namespace {

// Runs the dialog modally; on OK the form takes what it holds.
template <typename Dialog, typename Form>
bool runFormDialog(QWidget* parent, Form& form) {
    // The dialog lives on the stack and is gone when this returns; because the form is assigned
    // only after an Accepted result, Cancel leaves the caller's form as it was.
    Dialog dialog(form, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    form = dialog.form();
    return true;
}

}  // namespace

bool QtDialogs::editObjectProps(ObjectPropsForm& form) {
    return runFormDialog<CDlgObjProps>(parent_.data(), form);
}

bool QtDialogs::enterDataPoints(DataPointsForm& form) {
    return runFormDialog<DataPoints>(parent_.data(), form);
}

bool QtDialogs::editCeilingFloor(CeilingFloorForm& form) {
    return runFormDialog<DlgMaxCeilFloor>(parent_.data(), form);
}

bool QtDialogs::selectObjects(ObjectSelectionForm& form) {
    return runFormDialog<CObjList>(parent_.data(), form);
}

int QtDialogs::chooseFromObjectMenu(const PlotState& state, Point position) {
    // menuOwner_ reads as null once its widget is deleted, and the menu then falls back to the
    // parent.
    QWidget* owner = menuOwner_ ? menuOwner_.data() : parent_.data();
    CUserMenu menu(owner);
    // The lead is asked for on every opening, so it can differ from one opening to the next.
    if (QAction* lead = menuLead_ ? menuLead_() : nullptr) {
        menu.addAction(lead);
        menu.addSeparator();
    }
    fillObjectMenu(menu, state);
    const QPoint local(position.x, position.y);
    // The position is in the owner's pixels and is mapped to global coordinates for exec(); with
    // no owner at all it is used as it stands.
    QAction* chosen = menu.exec(owner ? owner->mapToGlobal(local) : local);
    // The lead has run as its action was triggered: it is no entry of the menu's own.
    const int id = chosen ? CUserMenu::entryId(chosen) : 0;
    // Anything without a positive id counts as no choice: dismissing the menu gives a null action
    // and 0, and an action that holds no int id gives -1 from entryId, which is reported as 0.
    return id > 0 ? id : 0;
}

void QtDialogs::about() {
    AboutDialog dialog(parent_.data());
    dialog.exec();
}

void QtDialogs::usageHelp() {
    UsageHelpDialog dialog(parent_.data());
    dialog.exec();
}
