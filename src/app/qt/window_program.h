#pragma once

#include <string>

#include "app/session.h"
#include "frame/main_frame.h"
#include "platform/qt/qt_host.h"
#include "ui/qt/child_view.h"

// The wiring of the window program, shared by main and the widget tests: the session, the main
// window that borrows it, and the Qt host that shows the core's messages in that window,
// installed as the host for the wiring's life. What start-up does next (the saved views, the
// command line, the show) is the owner's.
class WindowProgram {
  public:
    // statePath: the saved-views file (empty keeps nothing). Boxes go to standard error on the
    // platforms that show no window (offscreen, minimal).
    explicit WindowProgram(std::string statePath);
    // Lets the open streams go first (their threads end while the window still exists), then
    // uninstalls the host.
    ~WindowProgram();
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    // The core's pane texts go to the window's status bar.
    void panesToStatusBar();
    // Streams that stay open are shown as they come (PlotSession::followStreams): the window
    // takes up what came after the load's first look.
    void followStreams();
    // SIGTERM, SIGINT and SIGHUP close the window as its close button would, stopping the
    // session's load under way first (closeOnTerminationSignals). False when they cannot.
    bool closeOnSignals();

    PlotSession session;
    CMainFrame frame{session};
    QtHost host{&frame, frame.view()};
};
