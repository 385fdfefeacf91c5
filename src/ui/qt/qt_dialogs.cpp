#include "ui/qt/qt_dialogs.h"

#include <QFileDialog>
#include <QString>

#include "ui/qt/about_dialog.h"
#include "ui/qt/usage_help_dialog.h"

std::optional<std::string> QtDialogs::chooseFile(const std::string& initialPath) {
    const QString path = QFileDialog::getOpenFileName(parent_.data(), QStringLiteral("Open"),
                                                      QString::fromStdString(initialPath));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

// PLACEHOLDER until the object dialogs land: each is cancelled at once.
bool QtDialogs::editObjectProps(ObjectPropsForm&) {
    return false;
}

bool QtDialogs::enterDataPoints(DataPointsForm&) {
    return false;
}

bool QtDialogs::editCeilingFloor(CeilingFloorForm&) {
    return false;
}

bool QtDialogs::selectObjects(ObjectSelectionForm&) {
    return false;
}

void QtDialogs::about() {
    AboutDialog dialog(parent_.data());
    dialog.exec();
}

void QtDialogs::usageHelp() {
    UsageHelpDialog dialog(parent_.data());
    dialog.exec();
}
