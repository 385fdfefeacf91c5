#include "platform/qt/qt_print.h"

// Printing is not wired to a printer yet; it arrives together with the printed page of the
// plot. Until then every job reports that it could not start, the answer callers already
// handle for a machine without a printer.
PrintStatus printOnePage(QWidget*, bool, const std::string&, const PageDrawer&) {
    return PrintStatus::CouldNotStart;
}
