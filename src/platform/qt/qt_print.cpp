#include "platform/qt/qt_print.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "platform/qt/qt_canvas.h"
#include "util/display_text.h"

PrintStatus printOnePage(QWidget* parent, bool direct, const std::string& docName,
                         const PageDrawer& drawPage) {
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
        // The dialog offers the printers and printing to a PDF file, with its file name.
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
