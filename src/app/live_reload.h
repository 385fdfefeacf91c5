#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cmdfile/load_outcome.h"

class LoadControl;

struct LoadRequest;
struct PlotState;

// Live reload: the decisions behind "Follow File Changes". The window watches the files and
// keeps the clock; everything it decides with is here.

// The files a change of which reloads: the command file first, then every data file its last
// load named (whether or not it could be opened, so one that appears later is seen). Empty
// before the first load.
std::vector<std::string> watchedFiles(const PlotState& state);

// When the changes of watched files become reloads. A writer often changes a file several
// times in a burst (truncate, then write in blocks, or one append a line), and a growing log
// changes all the time: the changes are gathered, and a reload runs once the first change is
// kSettleMs old and at least kGapMs after the end of the last reload, so there are at most a
// few reloads a second however slow a reload is. While the program is busy (a dialog open, a
// drag in progress, a load running) the reload waits, still pending.
// Times are milliseconds of one steady clock.
class ReloadSchedule {
  public:
    static constexpr std::int64_t kSettleMs = 100;
    static constexpr std::int64_t kGapMs = 300;

    // A watched file changed.
    void changed(std::int64_t now);
    bool pending() const { return pending_; }
    // Milliseconds until the pending reload is due (0: due now); -1 when none is pending.
    std::int64_t dueIn(std::int64_t now) const;
    // Whether to reload now: one is pending, it is due, and the program is not busy. A true
    // answer takes the pending change; the caller reloads and then calls reloaded().
    bool takeDue(std::int64_t now, bool busy);
    // A reload of any kind (also one the user asked for) ended at `now`.
    void reloaded(std::int64_t now);
    // Forgets a pending change (following was switched off).
    void cancel() { pending_ = false; }

  private:
    bool pending_ = false;
    bool reloadedOnce_ = false;
    std::int64_t firstChange_ = 0;
    std::int64_t lastReloadEnd_ = 0;
};

// The follow-the-end rule. Before a live reload: whether the view's right edge is at the data's
// right edge (a growing log shown at its end), whether it shows the data's whole x range, its
// width, and whether its y edges are the data's y range (the user did not zoom or move in y).
struct EndFollow {
    bool atEnd = false;
    bool wholeRange = false;
    double width = 0;
    bool wholeY = false;
};
EndFollow endFollowBefore(const PlotState& state);

// After the reload (which kept the view edge by edge as far as the new data allow): a view
// that was at the end is put at the new end keeping its width (its left edge not before the
// data's), and a view of the whole x range shows the whole new range. Such a view that
// showed the whole y range shows the whole new y range (the full view stays the full view,
// points appended above or below it included); one the user zoomed or moved in y keeps its
// y edges, as does a view not at the end. Publishes the view when it moved it.
// Example: data 0..100 shown from 80 to the end 100 (width 20) grows to 0..130: the view
// becomes 110..130.
void followEnd(PlotState& state, const EndFollow& before);

// The reload that a change of the files sets off: as Reload (the view kept edge by edge as far
// as the new data allow), then the follow-the-end rule. Unlike Reload it keeps the marks set
// before it (it runs unasked, maybe several times a second, and must not take away what the
// user saved), prints nothing, ends nothing, and shows the load's messages in the status bar
// instead of boxes (a file caught half written would otherwise raise a box at every change).
// A file caught in a gap (a command file missing, or empty where it plotted something; a data
// file missing or empty where it had lines) does not lose what is shown: the command file's
// gap loads nothing, a data file's keeps the points of its last read; the status bar names
// the file, and the next change reloads again. takeUpAppends: data files that only grew are
// read from where the last read stopped (false: every file whole, as after a take-up whose
// claim proved false).
// `asLoaded` is the load of the command file as the user would start it (its title and the
// options it takes; app/session.h): the reload keeps them.
// Returns what the load returned; Kept when nothing was loaded for a gap (the plot and the view
// shown stay); NothingLoaded, doing nothing, when nothing was loaded yet.
// `control` (when given) hears the reload's progress and may stop it, as a load's (app/load.h).
LoadOutcome reloadFollowingChanges(PlotState& state, const LoadRequest& asLoaded,
                                   bool takeUpAppends = true, LoadControl* control = nullptr);

// The take-up of a command file read from a stream that stays open (cmdfile/live_streams.h):
// the lines that came since are read as the load would have read them, then the view follows
// as after a live reload (a window that had nothing to show yet shows the whole plot), with
// the messages on the status bar. False, doing nothing, when there is no such stream.
bool takeUpCommandStream(PlotState& state, LoadControl* control = nullptr);
