#pragma once

#include "ui/object_forms.h"

class QWidget;

// The object dialogs as Qt shows them: each runs modally over the parent and moves the form
// in and out of its widgets.
class QtObjectDialogs : public ObjectDialogs {
  public:
    explicit QtObjectDialogs(QWidget* parent) : parent_(parent) {}

    bool editObjectProps(ObjectPropsForm& form) override;
    bool enterDataPoints(DataPointsForm& form) override;
    bool editCeilingFloor(CeilingFloorForm& form) override;
    bool selectObjects(ObjectSelectionForm& form) override;

  private:
    QWidget* parent_;
};
