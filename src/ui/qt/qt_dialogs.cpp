#include "ui/qt/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

#include "app/caption.h"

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

// PLACEHOLDER until the About and Usage Help dialogs land: a plain box each.
void QtDialogs::about() {
    QMessageBox::about(parent_.data(), QStringLiteral("About vexil"),
                       QString::fromUtf8(kVersionString));
}

void QtDialogs::usageHelp() {
    QMessageBox::information(parent_.data(), QStringLiteral("vexil"),
                             QStringLiteral("vexil -h writes the manual."));
}
