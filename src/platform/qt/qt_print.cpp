#include "platform/qt/qt_print.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "platform/qt/paths.h"
#include "platform/qt/qt_canvas.h"
#include "util/display_text.h"

namespace {

// The file the print dialog shows for Print to File. Giving a printer a file name makes it a
// PDF printer; the default printer, where there is one, stays the dialog's first choice (the
// dialog clears the file again when a printer is chosen).
void proposeOutputFile(QPrinter& printer, const std::string& path) {
    printer.setOutputFileName(QFileInfo(pathText(path)).absoluteFilePath());
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(defaultPrinter.printerName());
    }
}

}  // namespace

PrintStatus printOnePage(QWidget* parent, bool direct, const std::string& docName,
                         const std::string& fileProposal, const PageDrawer& drawPage) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromStdString(displayText(docName)));
    if (direct) {
        // Straight to the default printer, asking nothing: a batch job must never wait on a
        // dialog. With no printer set up (Qt would silently fall back to a PDF printer
        // without a file) the job cannot start.
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull()) return PrintStatus::CouldNotStart;
        printer.setPrinterName(defaultPrinter.printerName());
    } else {
        // The dialog offers the printers and printing to a PDF file. Left to itself it would
        // name that file after the job, cut at the last dot of the caption's version.
        if (!fileProposal.empty()) proposeOutputFile(printer, fileProposal);
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Print"));
        if (dialog.exec() != QDialog::Accepted) return PrintStatus::Cancelled;
    }

    // The main window takes no input while the page is drawn.
    if (parent) parent->setEnabled(false);
    QPainter painter;
    PrintStatus status = PrintStatus::CouldNotStart;
    if (painter.begin(&printer)) {
        QtCanvas canvas(painter);
        // The printable area in device pixels.
        drawPage(canvas, printer.width(), printer.height());
        painter.end();
        status = PrintStatus::Printed;
    }
    if (parent) parent->setEnabled(true);
    return status;
}
