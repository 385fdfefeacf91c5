#pragma once

#include <optional>
#include <string>

#include "model/geometry.h"

// The forms the object dialogs show and return (ui/object_forms.h).
struct ObjectPropsForm;
struct DataPointsForm;
struct CeilingFloorForm;
struct ObjectSelectionForm;
struct PlotState;

// Everything the core asks the user through a modal dialog. The window implements it with
// Qt's dialogs; tests script the answers. Each call returns when the dialog is closed.
// The form dialogs return true when closed with OK, and only then hold what the user
// confirmed; on Cancel the form is left as it was given.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A file to open, starting at `initialPath`; nothing when cancelled.
    virtual std::optional<std::string> chooseFile(const std::string& initialPath) = 0;

    // A file to write the view to (Export View), starting at `proposedPath`; nothing when
    // cancelled. A dialog that does not offer it is cancelled.
    virtual std::optional<std::string> chooseExportFile(const std::string& /*proposedPath*/) {
        return std::nullopt;
    }

    virtual bool editObjectProps(ObjectPropsForm& form) = 0;
    virtual bool enterDataPoints(DataPointsForm& form) = 0;
    virtual bool editCeilingFloor(CeilingFloorForm& form) = 0;
    virtual bool selectObjects(ObjectSelectionForm& form) = 0;

    // The view's context menu of the state's objects and commands, opened at `position`
    // (client pixels of the view). Returns the command id chosen, 0 when it was dismissed.
    virtual int chooseFromObjectMenu(const PlotState& state, Point position) = 0;

    virtual void about() = 0;
    virtual void usageHelp() = 0;
};
