/*
 * Builds the object-properties dialog from an ObjectPropsForm and reads it back out. The
 * constructor creates the widgets, adding each to a tab list in the order made, then lays them out
 * and sets their starting state from the form. The colour is not held by any widget: colorValue_
 * keeps it, chooseColor replaces it, and showColor paints it onto the Color button. form() reads
 * each radio group's checked id and the check boxes; accept() checks the name's length before
 * letting the dialog close.
 */
#include "ui/qt/obj_props_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/words.h"
#include "ui/qt/dialog_fields.h"

namespace {

// A group box of one radio per labelled word, whose id is the word's code, appended to the
// tab order.
QGroupBox* radioGroup(QWidget* parent, const QString& title, const Vocabulary& words,
                      QButtonGroup*& group, QList<QWidget*>& tabOrder) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    // The group is a child of the box, so it goes when the box goes; it is handed back through
    // `group` so the dialog can later ask it for the checked id.
    group = new QButtonGroup(box);
    for (const WordRow& row : words) {
        // Rows without a label get no radio, so their codes can never be checked or reported.
        if (!row.label) continue;
        auto* radio = new QRadioButton(QString::fromLatin1(row.label), box);
        // Using the word's code as the button id lets form() return that code directly through
        // checkedId(), which gives -1 while no radio in the group is checked.
        group->addButton(radio, row.code);
        layout->addWidget(radio);
        tabOrder.append(radio);
    }
    return box;
}

void checkIndex(QButtonGroup* group, int index) {
    // button() gives null for an id with no radio, so an unknown index leaves the whole group
    // unchecked, and form() then reports -1 for it.
    if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}

QColor toQColor(Color c) {
    return QColor(colorRed(c), colorGreen(c), colorBlue(c));
}

}  // namespace

CDlgObjProps::CDlgObjProps(const ObjectPropsForm& form, QWidget* parent)
    : QDialog(parent), colorValue_(form.colorValue) {
    setWindowTitle(QStringLiteral("Object properties"));
    QList<QWidget*> tabOrder;

    auto* nameLabel = new QLabel(QStringLiteral("Object Name"), this);
    name_ = new QLineEdit(toQt(form.objectName), this);
    nameLabel->setBuddy(name_);
    tabOrder.append(name_);

    QGroupBox* typeBox =
        radioGroup(this, QStringLiteral("Object Type"), kObjectTypeWords, types_, tabOrder);
    colorButton_ = new QPushButton(QStringLiteral("Color"), this);
    // Keeps the Color button from becoming the default button when it takes focus, so Enter does
    // not open the colour dialog.
    colorButton_->setAutoDefault(false);
    tabOrder.append(colorButton_);
    // One set of size radios serves the dot size and the line width alike (same codes).
    QGroupBox* sizeBox =
        radioGroup(this, QStringLiteral("Object Size"), kDotSizeWords, sizes_, tabOrder);
    QGroupBox* lineTypeBox =
        radioGroup(this, QStringLiteral("Line Type"), kLineStyleWords, lineTypes_, tabOrder);

    auto* styleBox = new QGroupBox(QStringLiteral("Line Style"), this);
    auto* styleLayout = new QVBoxLayout(styleBox);
    square_ = new QCheckBox(QStringLiteral("Square"), styleBox);
    lineDot_ = new QCheckBox(QStringLiteral("LineDot"), styleBox);
    styleLayout->addWidget(square_);
    styleLayout->addWidget(lineDot_);
    tabOrder.append(square_);
    tabOrder.append(lineDot_);

    // Name across the top; the type and the line style on the left; the colour, the size and
    // the line type on the right; OK and Cancel along the bottom.
    auto* fields = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name_, 1);
    fields->addLayout(nameRow);
    auto* columns = new QGridLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(typeBox);
    left->addWidget(styleBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(colorButton_);
    right->addWidget(sizeBox);
    right->addWidget(lineTypeBox);
    right->addStretch();
    columns->addLayout(left, 0, 0);
    columns->addLayout(right, 0, 1);
    fields->addLayout(columns);
    const OkCancel okCancel = layOutWithOkCancel(this, fields, true);
    // OK and Cancel close the tab chain; they only exist after layOutWithOkCancel, so they are
    // appended here rather than with the fields.
    tabOrder.append(okCancel.ok);
    tabOrder.append(okCancel.cancel);
    setTabChain(tabOrder);

    // The starting checks are applied after the widgets are built and laid out, and checkIndex
    // tolerates indices with no matching radio.
    checkIndex(types_, form.typeIndex);
    checkIndex(sizes_, form.sizeIndex);
    checkIndex(lineTypes_, form.lineStyleIndex);
    // Any non-zero value in the form counts as on.
    square_->setChecked(form.squareOn != 0);
    lineDot_->setChecked(form.lineDotOn != 0);
    // Paints the swatch for the starting colour before the dialog is first shown.
    showColor();
    connect(colorButton_, &QPushButton::clicked, this, &CDlgObjProps::chooseColor);
}

ObjectPropsForm CDlgObjProps::form() const {
    ObjectPropsForm f;
    f.typeIndex = types_->checkedId();
    f.sizeIndex = sizes_->checkedId();
    f.lineStyleIndex = lineTypes_->checkedId();
    f.squareOn = square_->isChecked() ? 1 : 0;
    f.lineDotOn = lineDot_->isChecked() ? 1 : 0;
    f.colorValue = colorValue_;
    f.objectName = fromQt(name_->text());
    return f;
}

void CDlgObjProps::accept() {
    // The name is checked only on OK; a non-empty refusal points at the name field and returns
    // without accepting, so exec() keeps running and the caller's form is not replaced.
    const std::string refusal = checkMaxChars(fromQt(name_->text()), kMaxObjectNameChars);
    if (!refusal.empty()) {
        refuseField(this, name_, refusal);
        return;
    }
    QDialog::accept();
}

void CDlgObjProps::chooseColor() {
    const QColor chosen = QColorDialog::getColor(toQColor(colorValue_), this);
    // An invalid colour means the user cancelled, so the previous colour and swatch stay.
    if (!chosen.isValid()) return;  // cancelled
    colorValue_ = makeColor(chosen.red(), chosen.green(), chosen.blue());
    showColor();
}

// A swatch of the current colour on the button, so the choice can be seen before OK.
void CDlgObjProps::showColor() {
    // The swatch is a square a little smaller than a line of text, at least 4 pixels on a side: a
    // font height of 16 gives 12 x 12, and a height of 7 gives 3, which is raised to 4.
    const int side = fontMetrics().height() - 4;
    QPixmap swatch(side > 4 ? side : 4, side > 4 ? side : 4);
    swatch.fill(toQColor(colorValue_));
    colorButton_->setIcon(QIcon(swatch));
}
