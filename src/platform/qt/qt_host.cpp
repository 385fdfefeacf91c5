#include "platform/qt/qt_host.h"

#include <cstdio>

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QString>
#include <algorithm>

#include "platform/qt/qt_print.h"
#include "util/display_text.h"

namespace {

// Titles, paths and messages are bytes of any encoding: shown by the one rule of displayText.
QString fromUtf8(const std::string& text) {
    const std::string shown = displayText(text);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace

QtHost::QtHost(QWidget* mainWindow, QWidget* view) : mainWindow_(mainWindow), view_(view) {}

QtHost::~QtHost() {
    // A wait cursor left over by an early return must not outlive the host.
    while (waitDepth_ > 0)
        endWaitCursor();
}

void QtHost::showBox(bool warning, const std::string& text) {
    if (boxesToStandardError_) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QWidget* parent = mainWindow_ && mainWindow_->isVisible() ? mainWindow_.data() : nullptr;
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::NoIcon, QStringLiteral("vexil"),
                    fromUtf8(text), QMessageBox::Ok, parent);
    // Messages quote paths and tokens from files: never let them pass for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtHost::warningBox(const std::string& text) {
    showBox(true, text);
}

void QtHost::plainBox(const std::string& text) {
    showBox(false, text);
}

void QtHost::setCaption(const std::string& caption) {
    if (mainWindow_) mainWindow_->setWindowTitle(fromUtf8(caption));
}

void QtHost::setPaneText(int paneId, const std::string& text) {
    if (paneTextHandler_) paneTextHandler_(paneId, text);
}

void QtHost::beginWaitCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++waitDepth_;
}

void QtHost::endWaitCursor() {
    // An end without its begin must not take away an override cursor set by someone else.
    if (waitDepth_ == 0) return;
    --waitDepth_;
    QGuiApplication::restoreOverrideCursor();
}

void QtHost::repaintView() {
    if (view_) view_->update();
}

bool QtHost::shiftDown() const {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool QtHost::controlDown() const {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool QtHost::altDown() const {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void QtHost::setClipboardText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(fromUtf8(text));
}

PrintStatus QtHost::printPage(bool direct, const std::string& docName, const PageDrawer& drawPage) {
    return printOnePage(mainWindow_.data(), direct, docName, drawPage);
}

void QtHost::resizeMainWindow(int width, int height) {
    if (!mainWindow_) return;
    // Asked for the outer size: take off what the window system adds around the client
    // area. Before the window is shown that is not known yet and counts as nothing.
    const QSize frame = mainWindow_->frameGeometry().size() - mainWindow_->geometry().size();
    mainWindow_->resize(std::max(1, width - frame.width()), std::max(1, height - frame.height()));
}
