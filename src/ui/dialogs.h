#pragma once

#include <optional>
#include <string>

// The forms the object dialogs show and return (ui/object_forms.h).
struct ObjectPropsForm;
struct DataPointsForm;
struct CeilingFloorForm;
struct ObjectSelectionForm;

// Everything the core asks the user through a modal dialog. The window implements it with
// Qt's dialogs; tests script the answers. Each call returns when the dialog is closed.
// The form dialogs return true when closed with OK, and only then hold what the user
// confirmed; on Cancel the form is left as it was given.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A file to open, starting at `initialPath`; nothing when cancelled.
    virtual std::optional<std::string> chooseFile(const std::string& initialPath) = 0;

    virtual bool editObjectProps(ObjectPropsForm& form) = 0;
    virtual bool enterDataPoints(DataPointsForm& form) = 0;
    virtual bool editCeilingFloor(CeilingFloorForm& form) = 0;
    virtual bool selectObjects(ObjectSelectionForm& form) = 0;

    virtual void about() = 0;
    virtual void usageHelp() = 0;
};
