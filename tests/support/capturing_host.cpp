#include "support/capturing_host.h"

PrintStatus CapturingHost::printPage(bool direct, const std::string& docName,
                                     const PageDrawer& drawPage) {
    prints.push_back({direct, docName});
    if (printResult == PrintStatus::Printed && printCanvas)
        drawPage(*printCanvas, pageWidth, pageHeight);
    return printResult;
}

std::string CapturingHost::boxTexts() const {
    std::string all;
    for (const Box& b : boxes) {
        all += b.text;
        all += '\n';
    }
    return all;
}
