#pragma once

#include <functional>

class QWidget;

// SIGTERM, SIGINT and SIGHUP close `window` as its close button would (so that closing
// keeps what it keeps), instead of ending the process on the spot. The signal handler only
// writes a byte into a pipe; the window is closed from the event loop. A load under way is
// stopped first (`stopLoad` stops the one under way, if any, and says whether there was one)
// and the dialogs that wait for an answer (a box of the load) are closed, so nothing waits
// for a click. Call once, after the application object exists; calling it
// before the first load lets a signal stop that load. Before the window is shown and
// outside a load (the usage box) a signal ends the process as its default action does.
// Returns false when the pipe could not be made (the signals then keep their default
// action). A no-op returning false where there are no such signals.
bool closeOnTerminationSignals(QWidget* window, std::function<bool()> stopLoad);

// Whether one of those signals has come (it stays so): the program is then being ended from
// outside, and whatever its closing has to say goes to standard error, not into a box that
// would keep it from ending.
bool terminationRequested();
