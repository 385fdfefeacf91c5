#include <QtGlobal>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/main_frame.h"
#include "platform/host.h"
#include "platform/qt/qt_host.h"
#include "ui/qt/child_view.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    if (!displayAvailable(argc, argv)) {
        std::fputs("vexil: no display to open (set DISPLAY, or QT_QPA_PLATFORM=offscreen)\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // The command file named on the command line is not loaded yet: the window opens empty.
    CMainFrame frame;
    QtHost qtHost(&frame, frame.view());
    setHost(&qtHost);
    frame.show();
    const int status = app.exec();
    setHost(nullptr);
    return status;
}
