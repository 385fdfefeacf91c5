/*
 * Wires the window program together. The constructor installs the Qt host and hands the desktop's
 * font and colours to the session. The destructor lets the streams go before it uninstalls the
 * host. The other three methods route pane texts, termination signals and stream arrivals to the
 * frame.
 */
#include "app/qt/window_program.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QString>
#include <algorithm>
#include <utility>

#include "platform/host.h"
#include "platform/qt/close_on_signals.h"
#include "platform/qt/qt_canvas.h"

WindowProgram::WindowProgram(std::string statePath) : session(std::move(statePath)) {
    const QString platform = QGuiApplication::platformName();
    // These two platforms show no window, so a box there would never be seen.
    host.setBoxesToStandardError(platform == "offscreen" || platform == "minimal");
    setHost(&host);
    // The readable style writes its labels as the desktop writes its own texts.
    const QFont font = QGuiApplication::font();
    FontSpec ui;
    ui.face = font.family().toStdString();
    // The height is kept at least one pixel, whatever size the font reports.
    ui.height = std::max(1, QFontInfo(font).pixelSize());
    const QPalette palette = QGuiApplication::palette();
    session.setDesktopLook(ui, fromQColor(palette.color(QPalette::WindowText)),
                           fromQColor(palette.color(QPalette::Window)));
}

WindowProgram::~WindowProgram() {
    // Streams go first: their arrivals reach the frame (streamArrived), which must still exist
    // while their threads end.
    session.stopFollowingStreams();
    setHost(nullptr);
}

void WindowProgram::panesToStatusBar() {
    host.setPaneTextHandler([this](int paneId, const std::string& text) {
        frame.setPaneText(paneId, QString::fromStdString(text));
    });
}

bool WindowProgram::closeOnSignals() {
    return closeOnTerminationSignals(&frame, [this] {
        // Whether a load was running is read before stopping it, and that answer is returned to
        // the signal handler.
        const bool running = session.loadRunning();
        session.stopLoad();
        return running;
    });
}

void WindowProgram::followStreams() {
    session.followStreams([this] { frame.streamArrived(); });
}
