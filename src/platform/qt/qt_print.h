#pragma once

#include <string>

#include "platform/host.h"

class QWidget;

// Prints one page through Qt's printing: direct goes to the default printer without a
// dialog, otherwise a print dialog over `parent` lets the user choose or cancel; its Print
// to File proposes fileProposal (made absolute against the current folder) when it is given.
PrintStatus printOnePage(QWidget* parent, bool direct, const std::string& docName,
                         const std::string& fileProposal, const PageDrawer& drawPage);
