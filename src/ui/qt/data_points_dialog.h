#pragma once

#include <QDialog>
#include <array>

#include "ui/object_forms.h"

class QLineEdit;

// "Object  Information" (Add Object): the new object's name and up to four points, one
// "x y" row each. Every entry takes at most 20 characters; a longer one is refused on OK
// with the dialog kept open.
class DataPoints : public QDialog {
    Q_OBJECT

  public:
    explicit DataPoints(const DataPointsForm& form, QWidget* parent = nullptr);

    DataPointsForm form() const;
    // entries 0..3 are the point rows, 4 the name, as in the form.
    QLineEdit* entry(int i) const { return edits_[static_cast<std::size_t>(i)]; }

    void accept() override;

  private:
    std::array<QLineEdit*, 5> edits_{};
};
