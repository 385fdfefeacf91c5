/*
 * Builds the Add Object dialog from a DataPointsForm. Edit i shows and returns form entry i, and
 * the edits are laid out as a name row, a hint line, then one row per point. form() reads the
 * texts back unchecked, while accept() refuses the first entry that fails checkMaxChars and
 * otherwise closes.
 */
#include "ui/qt/data_points_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/qt/dialog_fields.h"

DataPoints::DataPoints(const DataPointsForm& form, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Object  Information"));
    // Edits are created in entry order, so the same index addresses the edit and its form entry.
    for (std::size_t i = 0; i < edits_.size(); ++i)
        edits_[i] = new QLineEdit(toQt(form.entries[i]), this);

    auto* grid = new QGridLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Object Name"), this);
    nameLabel->setBuddy(edits_[DataPointsForm::kName]);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(edits_[DataPointsForm::kName], 0, 1);
    // The hint spans both columns of grid row 1.
    grid->addWidget(new QLabel(QStringLiteral("Enter  X and Y points  seperated by space."), this),
                    1, 0, 1, 2);
    // Point rows start at grid row 2; for example, r = 3 lands in grid row 5.
    for (int r = 0; r < DataPointsForm::kRows; ++r) {
        auto* label =
            new QLabel(r == 0 ? QStringLiteral("Point  X  Y") : QStringLiteral("Point X  Y"), this);
        label->setBuddy(edits_[static_cast<std::size_t>(r)]);
        grid->addWidget(label, 2 + r, 0);
        grid->addWidget(edits_[static_cast<std::size_t>(r)], 2 + r, 1);
    }
    // Rows wide enough for 20 characters of the dialog's font.
    const int fieldWidth = fontMetrics().horizontalAdvance(QLatin1Char('0')) * 22;
    // The name edit gets the same minimum width as the point rows.
    for (QLineEdit* e : edits_)
        e->setMinimumWidth(fieldWidth);

    const OkCancel okCancel = layOutWithOkCancel(this, grid, true);
    // The tab order follows the visual order: name, the four rows, then OK and Cancel.
    setTabChain({edits_[DataPointsForm::kName], edits_[0], edits_[1], edits_[2], edits_[3],
                 okCancel.ok, okCancel.cancel});
    edits_[DataPointsForm::kName]->setFocus();
}

// Only converts each edit's text to UTF-8 into the matching entry; length is checked in accept().
DataPointsForm DataPoints::form() const {
    DataPointsForm f;
    for (std::size_t i = 0; i < edits_.size(); ++i)
        f.entries[i] = fromQt(edits_[i]->text());
    return f;
}

void DataPoints::accept() {
    // Checked in the order the fields are exchanged: the rows, then the name.
    for (QLineEdit* e : edits_) {
        // An empty result means the text fits; anything else is the message to show.
        const std::string refusal = checkMaxChars(fromQt(e->text()), kMaxObjectNameChars);
        if (!refusal.empty()) {
            // The first refusal stops the loop, so later entries are not checked until OK is
            // pressed again.
            refuseField(this, e, refusal);
            return;
        }
    }
    QDialog::accept();
}
