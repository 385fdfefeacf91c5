/*
 * Stubs for printing and picture writing that record each request in call order and draw the page
 * on printCanvas only when one is set and the configured result reports success. They then return
 * that configured result. boxTexts joins the message boxes shown.
 */
#include "support/capturing_host.h"

PrintStatus CapturingHost::printPage(bool direct, const std::string& docName,
                                     const std::string& fileProposal, const PageDrawer& drawPage) {
    prints.push_back({direct, docName, fileProposal});
    // A cancelled or failed print draws nothing.
    if (printResult == PrintStatus::Printed && printCanvas)
        drawPage(*printCanvas, pageWidth, pageHeight);
    return printResult;
}

bool CapturingHost::writePicture(const std::string& path, PictureFormat format, int width,
                                 int height, const PageDrawer& draw) {
    pictures.push_back({path, format, width, height});
    if (pictureResult && printCanvas) {
        // PDF is drawn at the page size (10000 by 6600 by default); other formats at the width and
        // height asked for.
        if (format == PictureFormat::Pdf)
            draw(*printCanvas, pageWidth, pageHeight);
        else
            draw(*printCanvas, width, height);
    }
    return pictureResult;
}

// Each box text is followed by a newline; the result is empty when no box was shown.
std::string CapturingHost::boxTexts() const {
    std::string all;
    for (const Box& b : boxes) {
        all += b.text;
        all += '\n';
    }
    return all;
}
