#pragma once

#include <string>

#include "platform/host.h"

class QWidget;

// Prints one page through Qt's printing: direct goes to the default printer without a
// dialog, otherwise a print dialog over `parent` lets the user choose or cancel.
PrintStatus printOnePage(QWidget* parent, bool direct, const std::string& docName,
                         const PageDrawer& drawPage);
