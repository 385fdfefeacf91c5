/*
 * Shows one checkable row per title. form_ keeps the form as it was given; form() copies it and
 * replaces the checks with the rows' current states. Clear All and Set All run the model's
 * setAllChecks on such a copy and write the result back to the rows.
 */
#include "ui/qt/object_selection_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/object_list.h"
#include "ui/qt/dialog_fields.h"

CObjList::CObjList(const ObjectSelectionForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("Object Selection"));
    list_ = new QTreeWidget(this);
    list_->setColumnCount(1);
    list_->setHeaderLabels({QStringLiteral("Object ID")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    for (std::size_t i = 0; i < form_.titles.size(); ++i) {
        auto* item = new QTreeWidgetItem(list_, {toQt(form_.titles[i])});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // checked may be shorter than titles; rows past its end start unchecked.
        const bool on = i < form_.checked.size() && form_.checked[i] != 0;
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // About twenty rows and twenty characters of the dialog's font.
    const QFontMetrics fm = fontMetrics();
    list_->setMinimumSize(fm.horizontalAdvance(QLatin1Char('0')) * 24, fm.height() * 22);

    clearAll_ = new QPushButton(QStringLiteral("Clear All"), this);
    setAll_ = new QPushButton(QStringLiteral("Set All"), this);
    // Neither button becomes the default when focused, so Enter does not clear or set the checks.
    clearAll_->setAutoDefault(false);
    setAll_->setAutoDefault(false);
    connect(clearAll_, &QPushButton::clicked, this, &CObjList::clearAllChecks);
    connect(setAll_, &QPushButton::clicked, this, &CObjList::setAllChecks);

    auto* fields = new QVBoxLayout;
    fields->addWidget(list_, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(clearAll_);
    checks->addWidget(setAll_);
    fields->addLayout(checks);
    const OkCancel okCancel = layOutWithOkCancel(this, fields, false);
    setTabChain({list_, clearAll_, setAll_, okCancel.ok, okCancel.cancel});
    list_->setFocus();
    // Making the first row current lets the keys work on the list at once; an empty list has no
    // row to select.
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

ObjectSelectionForm CObjList::form() const {
    ObjectSelectionForm f = form_;
    // checked is resized to the row count, so its length always matches the titles, whatever
    // length the given form had.
    f.checked.assign(static_cast<std::size_t>(list_->topLevelItemCount()), 0);
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        f.checked[static_cast<std::size_t>(i)] =
            list_->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    return f;
}

void CObjList::clearAllChecks() {
    setChecks(0);
}

void CObjList::setAllChecks() {
    setChecks(1);
}

void CObjList::setChecks(int on) {
    // The leading :: is needed because the slot setAllChecks would otherwise hide the free
    // function of the same name.
    ObjectSelectionForm f = form();
    ::setAllChecks(f, on);
    // Each row has an entry in f.checked, because form() sized it to the row count.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(
            0, f.checked[static_cast<std::size_t>(i)] != 0 ? Qt::Checked : Qt::Unchecked);
}
