#pragma once

#include <functional>
#include <string>

#include "model/geometry.h"

class Canvas;

// Status-bar panes, by the indicator ids the program has always used; the ceiling/floor pane
// (shown only while one is set) by the id of the command that sets them.
enum PaneId : int {
    kPaneMessage = 0,
    kPaneXStep = 32776,
    kPaneYStep = 32777,
    kPaneCeilingFloor = 33006,
};

enum class PrintStatus { Printed, Cancelled, CouldNotStart };

// The kinds of picture file the view can be written to.
enum class PictureFormat { Png, Svg, Pdf };

// Draws one printed page. The host hands in the page's canvas and the size of its
// printable area in device pixels; the callee lays out margins itself.
using PageDrawer = std::function<void(Canvas& canvas, int pageWidth, int pageHeight)>;

// What the core asks of the platform. Every call returns promptly except the boxes of an
// interactive host, which are modal. Nothing here throws.
class Host {
  public:
    virtual ~Host() = default;

    // A modal box with the warning (exclamation) icon and an OK button.
    virtual void warningBox(const std::string& text) = 0;
    // A modal box with no icon and an OK button.
    virtual void plainBox(const std::string& text) = 0;

    virtual void setCaption(const std::string& caption) = 0;
    virtual void setPaneText(int paneId, const std::string& text) = 0;

    // Wait cursor: calls nest; the cursor returns when every begin has had its end.
    virtual void beginWaitCursor() = 0;
    virtual void endWaitCursor() = 0;

    // Asks for the view to be painted again (soon, not necessarily at once).
    virtual void repaintView() = 0;

    virtual bool shiftDown() const = 0;
    virtual bool controlDown() const = 0;
    virtual bool altDown() const = 0;

    virtual void setClipboardText(const std::string& text) = 0;

    // Prints one page. direct: the default printer, no dialog; otherwise the user chooses
    // (or cancels) in a print dialog. docName names the job. fileProposal is the file the
    // dialog proposes should the user print to a file ("": the platform's own choice).
    virtual PrintStatus printPage(bool direct, const std::string& docName,
                                  const std::string& fileProposal, const PageDrawer& drawPage) = 0;

    // Resizes the main window, keeping its position, so that the plot view's client area
    // is width x height pixels.
    virtual void resizeMainWindow(int width, int height) = 0;

    // The size of the plot view's client area in pixels; 0 x 0 where there is no view.
    virtual Size viewSize() const { return Size{}; }

    // Writes a picture file: `draw` is given a canvas of width x height pixels (PNG on white,
    // SVG), or for PDF one landscape page as printing lays it out (width and height unused).
    // Returns false when the file could not be written; a host with no pictures writes none.
    virtual bool writePicture(const std::string& /*path*/, PictureFormat /*format*/, int /*width*/,
                              int /*height*/, const PageDrawer& /*draw*/) {
        return false;
    }
};

// The host the core reports through. Until setHost is called it is a non-interactive host
// that writes every box to standard error.
Host& host();
// Installs a host (not owned); nullptr returns to the non-interactive default.
void setHost(Host* h);

// Keeps the wait cursor for the life of the scope.
class WaitCursor {
  public:
    WaitCursor() { host().beginWaitCursor(); }
    ~WaitCursor() { host().endWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
