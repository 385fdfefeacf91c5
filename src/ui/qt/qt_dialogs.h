#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/dialogs.h"

// The dialogs of the window, modal over `parent` (watched, not owned).
class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    // The widget whose client pixels place the context menu (the plot view); the parent
    // until it is set.
    void setMenuOwner(QWidget* owner) { menuOwner_ = owner; }

    // Qt's open-file dialog: any file, starting at the initial path.
    std::optional<std::string> chooseFile(const std::string& initialPath) override;

    // Qt's save-file dialog, titled "Export View", offering PNG, SVG and PDF.
    std::optional<std::string> chooseExportFile(const std::string& proposedPath) override;

    bool editObjectProps(ObjectPropsForm& form) override;
    bool enterDataPoints(DataPointsForm& form) override;
    bool editCeilingFloor(CeilingFloorForm& form) override;
    bool selectObjects(ObjectSelectionForm& form) override;
    int chooseFromObjectMenu(const PlotState& state, Point position) override;

    void about() override;
    void usageHelp() override;

  private:
    QPointer<QWidget> parent_;
    QPointer<QWidget> menuOwner_;
};
