#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/dialogs.h"

// The dialogs of the window, modal over `parent` (watched, not owned).
class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    // Qt's open-file dialog: any file, starting at the initial path.
    std::optional<std::string> chooseFile(const std::string& initialPath) override;

    bool editObjectProps(ObjectPropsForm& form) override;
    bool enterDataPoints(DataPointsForm& form) override;
    bool editCeilingFloor(CeilingFloorForm& form) override;
    bool selectObjects(ObjectSelectionForm& form) override;

    void about() override;
    void usageHelp() override;

  private:
    QPointer<QWidget> parent_;
};
