#pragma once

#include <QDialog>

#include "ui/object_forms.h"

class QLineEdit;

// "Max  Ceil / FLoor": the y ceiling and floor as integers. A field that does not hold an
// integer is refused on OK ("Enter an integer.") with the dialog kept open.
class DlgMaxCeilFloor : public QDialog {
    Q_OBJECT

  public:
    explicit DlgMaxCeilFloor(const CeilingFloorForm& form, QWidget* parent = nullptr);

    // The confirmed values: valid after accept().
    CeilingFloorForm form() const { return form_; }
    QLineEdit* ceilingEdit() const { return ceiling_; }
    QLineEdit* floorEdit() const { return floor_; }

    void accept() override;

  private:
    CeilingFloorForm form_;
    QLineEdit* ceiling_;
    QLineEdit* floor_;
};
