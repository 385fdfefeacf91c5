#include "app/qt/window_program.h"

#include <QGuiApplication>
#include <QString>
#include <utility>

#include "platform/host.h"
#include "platform/qt/close_on_signals.h"

WindowProgram::WindowProgram(std::string statePath) : session(std::move(statePath)) {
    const QString platform = QGuiApplication::platformName();
    host.setBoxesToStandardError(platform == "offscreen" || platform == "minimal");
    setHost(&host);
}

WindowProgram::~WindowProgram() {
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
        const bool running = session.loadRunning();
        session.stopLoad();
        return running;
    });
}

void WindowProgram::followStreams() {
    session.followStreams([this] { frame.streamArrived(); });
}
