// vexil: start-up. Parses the command line, answers -h without needing a display, then
// creates the main window, reads the saved views, loads the command file named on the
// command line and runs until the window is closed, which saves the views. With no display
// it runs offscreen as far as it can without showing the window.
#include <QApplication>
#include <QSessionManager>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/caption.h"
#include "app/qt/window_program.h"
#include "app/recent_files.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/state_file.h"
#include "cmdfile/usage_text.h"
#include "frame/main_frame.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "platform/qt/close_on_signals.h"
#include "platform/qt/paths.h"
#include "platform/qt/process_setup.h"
#include "ui/qt/icons.h"

namespace {

constexpr int kExitNoDisplay = 1;

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// On X11 and Wayland systems Qt aborts when it cannot reach a display. Say so plainly
// instead, unless a platform was chosen explicitly (QT_QPA_PLATFORM or -platform).
bool displayAvailable(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) return true;
    return false;
#else
    (void)argc;
    (void)argv;
    return true;
#endif
}

// The arguments as the option matcher sees them: the executable's base name first.
std::vector<std::string> argumentList(int argc, char** argv) {
    std::string name = argc > 0 ? argv[0] : "vexil";
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    std::vector<std::string> list{name};
    for (int i = 1; i < argc; ++i)
        list.emplace_back(argv[i]);
    return list;
}

// -h: the manual on standard output; the program then ends.
int writeHelp() {
    return writeUsageText(stdout) ? kExitOk : kExitNoDisplay;
}

}  // namespace

int main(int argc, char** argv) {
    prepareProcess();
    const std::vector<std::string> arguments = argumentList(argc, argv);

    // With no display the program can still do all that needs no window: the manual, a
    // command file that prints and ends. It runs on the offscreen platform, and says so
    // only when the window would have to be shown.
    const bool headless = !displayAvailable(argc, argv);
    if (headless) qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setWindowIcon(applicationIcon());  // every top-level window
    WindowProgram program(stateFilePath(pathBytes(QCoreApplication::applicationFilePath())));
    PlotSession& session = program.session;
    CMainFrame& frame = program.frame;
    session.setStateFallbackPath(stateFallbackPath(session.statePath(), userConfigFolder()));
    program.panesToStatusBar();

    session.readSavedViews();
    session.setRecentFilesFile(recentFilesPath(userConfigFolder()).string());
    session.setSettingsFile(userSettingsPath(userConfigFolder()).string());
    showVersionCaption();

    // The termination signals close the window, from the first load on: a signal during a
    // load stops it (the load never has to end by itself) and the saved views are kept.
    program.closeOnSignals();
    // A stream that stays open (a writer that goes on) is shown as it comes: the load takes
    // what came within its first look and the window takes up the rest.
    if (!headless) program.followStreams();
    const CommandLineResult commandLine = parseArguments(arguments);
    int status = kExitOk;
    if (commandLine.options.helpRequested) {
        status = writeHelp();  // also after a wrong command line, whose box was shown
    } else if (commandLine.count == 0) {
        status = kExitUsage;
    } else if (session.start(commandLine)) {
        if (frame.closed()) {
            // Asked to close (a signal) while the file was loading: the load was stopped and
            // the window kept the views (CMainFrame::afterSessionChanged).
        } else if (headless) {
            std::fputs("vexil: no display to open (set DISPLAY, or QT_QPA_PLATFORM=offscreen)\n",
                       stderr);
            status = kExitNoDisplay;
        } else {
            frame.attachColorsMenu();
            session.noteRecentFile(session.state().commandFileName);
            // Every way the window goes keeps the saved views: its close button, File Exit,
            // Alt+F4 and the termination signals close it; a desktop session that ends asks
            // first.
            QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame,
                             [&session](QSessionManager&) { session.close(CloseWay::Unattended); });
            frame.show();
            status = app.exec();
        }
    }
    // Otherwise the command file asked to end the program (batch printing): the window was
    // never shown and the saved views are left as they were. The open streams are let go as
    // the program's wiring ends (WindowProgram).
    if (session.viewsLost()) status = kExitViewsLost;  // standard error or a box said so
    return status;
}
