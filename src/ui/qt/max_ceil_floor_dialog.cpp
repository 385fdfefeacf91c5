/*
 * Edits a CeilingFloorForm's ceiling and floor in two line edits that start from the form's
 * numbers. accept() parses both, stores them in form_ and closes, and form() returns form_.
 */
#include "ui/qt/max_ceil_floor_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/qt/dialog_fields.h"

DlgMaxCeilFloor::DlgMaxCeilFloor(const CeilingFloorForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("Max  Ceil / FLoor"));
    ceiling_ = new QLineEdit(QString::number(form.ceiling), this);
    floor_ = new QLineEdit(QString::number(form.floor), this);
    auto* ceilingLabel = new QLabel(QStringLiteral("Max Ceil"), this);
    auto* floorLabel = new QLabel(QStringLiteral("Max Floor"), this);
    ceilingLabel->setBuddy(ceiling_);
    floorLabel->setBuddy(floor_);
    // Wide enough for -999999999 with room to spare.
    const int fieldWidth = fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16;
    ceiling_->setMinimumWidth(fieldWidth);
    floor_->setMinimumWidth(fieldWidth);

    auto* grid = new QGridLayout;
    grid->addWidget(ceilingLabel, 0, 0);
    grid->addWidget(ceiling_, 0, 1);
    grid->addWidget(floorLabel, 1, 0);
    grid->addWidget(floor_, 1, 1);
    const OkCancel okCancel = layOutWithOkCancel(this, grid, true);
    setTabChain({ceiling_, floor_, okCancel.ok, okCancel.cancel});
    ceiling_->setFocus();
}

void DlgMaxCeilFloor::accept() {
    CeilingFloorForm entered;
    // Ceiling is checked before floor; the first one that fails is refused and gets the focus.
    for (auto [edit, value] :
         {std::pair{ceiling_, &entered.ceiling}, std::pair{floor_, &entered.floor}}) {
        // Parses into the local copy only, so a failure leaves form_ untouched.
        if (!parseDialogInteger(fromQt(edit->text()), *value)) {
            refuseField(this, edit, kEnterIntegerMessage);
            return;
        }
    }
    // Reached only when both fields parsed; with "12" and "abc", the floor is refused and form_
    // keeps its old values.
    form_ = entered;
    QDialog::accept();
}
