#pragma once

// The main frame as the program runs it, for the widget tests: a session, the frame that
// borrows it, and a Qt host installed for the test's life, with a folder of the case's own
// for its files. The caller does what start-up does before the show, then calls show().

#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "app/qt/window_program.h"
#include "app/session.h"
#include "frame/main_frame.h"
#include "platform/host.h"
#include "platform/qt/qt_host.h"
#include "ui/qt/child_view.h"

struct FrameWindow {
    enum class SavedViews { InFolder, None };

    QTemporaryDir dir;
    // Wired as main wires it.
    WindowProgram program;
    PlotSession& session = program.session;
    CMainFrame& frame = program.frame;
    QtHost& host = program.host;

    // InFolder keeps the saved views in vexil.ini in the case's folder; None keeps none.
    explicit FrameWindow(SavedViews saved = SavedViews::InFolder)
        : program(saved == SavedViews::InFolder
                      ? dir.filePath(QStringLiteral("vexil.ini")).toStdString()
                      : std::string{}) {
        host.setBoxesToStandardError(true);
    }
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    // Pane texts go to the frame's status bar, as main wires them.
    void panesToStatusBar() { program.panesToStatusBar(); }
    void show() {
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame)) qFatal("the main frame was never exposed");
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};
