#pragma once

#include <QDialog>

#include "ui/object_forms.h"

class QTreeWidget;
class QPushButton;

// "Object Selection": one check box per object, titled by the object, checked when it is
// shown. "Clear All" and "Set All" change only the checks; OK gives them back to be applied,
// Cancel changes nothing.
class CObjList : public QDialog {
    Q_OBJECT

  public:
    explicit CObjList(const ObjectSelectionForm& form, QWidget* parent = nullptr);

    // The titles as given, with the checks as they stand now.
    ObjectSelectionForm form() const;

    QTreeWidget* list() const { return list_; }
    QPushButton* clearAllButton() const { return clearAll_; }
    QPushButton* setAllButton() const { return setAll_; }

  public slots:
    void clearAllChecks();
    void setAllChecks();

  private:
    void setChecks(int on);

    ObjectSelectionForm form_;
    QTreeWidget* list_;
    QPushButton* clearAll_;
    QPushButton* setAll_;
};
