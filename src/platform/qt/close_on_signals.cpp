#include "platform/qt/close_on_signals.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

namespace {

int signalPipe[2] = {-1, -1};
bool requested = false;

void onSignal(int signalNumber) {
    const int saved = errno;
    const char byte = static_cast<char>(signalNumber);
    // Async-signal-safe: a write that never blocks (a full pipe already holds a request).
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

// Closes every dialog that waits for an answer, as Escape would: a program ended from
// outside must not wait for a click.
void closeOpenDialogs() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
}

}  // namespace

bool closeOnTerminationSignals(QWidget* window, std::function<bool()> stopLoad) {
    if (signalPipe[0] >= 0) return false;  // once per process
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return false;
    for (int fd : signalPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, window);
    QPointer<QWidget> target(window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [target, stopLoad] {
        char bytes[16];
        int signalNumber = SIGTERM;
        for (ssize_t n; (n = ::read(signalPipe[1], bytes, sizeof bytes)) > 0;)
            signalNumber = bytes[n - 1];
        requested = true;
        // A load under way is stopped (the start-up's too, whose progress lets this run: it
        // then ends the start and the views are kept).
        const bool loading = stopLoad && stopLoad();
        // Before the window is shown and outside a load (the usage box of a wrong command
        // line) the signal ends the program as it would without this handler.
        if (target && !target->isVisible() && !loading) {
            ::signal(signalNumber, SIG_DFL);
            ::raise(signalNumber);
        }
        // A box waiting for its OK is closed as OK closes it, since nobody is there to click
        // it; a box the load would still show goes to standard error (QtHost).
        closeOpenDialogs();
        if (target) target->close();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
    return true;
}

bool terminationRequested() {
    return requested;
}

#else

bool closeOnTerminationSignals(QWidget*, std::function<bool()>) {
    return false;
}

bool terminationRequested() {
    return false;
}

#endif
