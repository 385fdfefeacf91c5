#include "platform/qt/qt_host.h"

#include <cstdio>

#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <algorithm>

#include "platform/qt/close_on_signals.h"
#include "platform/qt/picture_files.h"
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
    // Once the program is being ended from outside nobody is there to click OK: the message
    // goes where a script can read it, and the box never holds up the end.
    if (boxesToStandardError_ || terminationRequested()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QWidget* parent = mainWindow_ && mainWindow_->isVisible() ? mainWindow_.data() : nullptr;
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::NoIcon, QStringLiteral("vexil"),
                    fromUtf8(text), QMessageBox::Ok, parent);
    // Messages quote paths and tokens from files: never let them pass for markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Not QDialog::exec: a termination signal handled while the box is being shown closes
    // it before exec's loop runs, and that loop would then wait for a hidden box for good.
    // Here the loop only runs for a box still shown, and ends when the box is closed.
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    if (box.isVisible() && !terminationRequested()) loop.exec(QEventLoop::DialogExec);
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
    if (!view_) return;
    // A view that keeps its plot between paints (and draws the cross-hair over it) must be
    // told that the plot itself changed; any other widget is simply painted again.
    if (view_->metaObject()->indexOfSlot("invalidatePlot()") >= 0)
        QMetaObject::invokeMethod(view_, "invalidatePlot", Qt::DirectConnection);
    else
        view_->update();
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

PrintStatus QtHost::printPage(bool direct, const std::string& docName,
                              const std::string& fileProposal, const PageDrawer& drawPage) {
    return printOnePage(mainWindow_.data(), direct, docName, fileProposal, drawPage);
}

void QtHost::resizeMainWindow(int width, int height) {
    if (!mainWindow_) return;
    // The size asked for is that of the plot view: the window grows by what it puts around
    // the view (menu bar, tool bar, status bar). Before the window is first shown its layout
    // has not placed the view yet, so it is worked out now.
    if (QLayout* layout = mainWindow_->layout()) layout->activate();
    const QSize around = view_ ? mainWindow_->size() - view_->size() : QSize(0, 0);
    mainWindow_->resize(std::max(1, width + around.width()), std::max(1, height + around.height()));
}

Size QtHost::viewSize() const {
    if (!view_) return Size{};
    return Size{view_->width(), view_->height()};
}

bool QtHost::writePicture(const std::string& path, PictureFormat format, int width, int height,
                          const PageDrawer& draw) {
    return writePictureFile(path, format, width, height, draw);
}
