#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

#include "ui/dialogs.h"

class QAction;

// The dialogs of the window, modal over `parent` (watched, not owned).
class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    // The widget whose client pixels place the context menu (the plot view); the parent
    // until it is set.
    void setMenuOwner(QWidget* owner) { menuOwner_ = owner; }

    // Asked each time the context menu opens: an action of the window to put at its top,
    // above a separator, or nullptr for none. Choosing it triggers the action itself; the
    // menu then reports nothing chosen.
    void setMenuLead(std::function<QAction*()> lead) { menuLead_ = std::move(lead); }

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
    std::function<QAction*()> menuLead_;
};
