#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "model/plot_types.h"

// Undo and redo of the view: the views the user left by a change of the view (a navigation
// key or button, the wheel, a band zoom, a drag pan as one step, a double-click centring, a
// mark recalled, the full view, the plot-top buttons), the last kViewHistoryDepth of them.
// A change that leaves the view as it was is no step. Loads do not add steps: a load the
// user asks for (Open, Recent Files, a dropped file, Reload) clears the history, a reload set
// off by a change of the files keeps it, so undo goes back over a followed end.
constexpr std::size_t kViewHistoryDepth = 100;

class ViewHistory {
  public:
    // Notes a change of the view from `before` to `after` made by the user; nothing when
    // the two are the same. A new step drops what could be redone.
    void record(const ViewWindow& before, const ViewWindow& after);

    // The view to show on undo (redo), given the view shown now, which becomes what redo
    // (undo) goes back to. Views equal to the current one are passed over. nullopt, and
    // nothing changes, when there is nothing to undo (redo).
    std::optional<ViewWindow> undo(const ViewWindow& current);
    std::optional<ViewWindow> redo(const ViewWindow& current);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }

    void clear();

    // Called after every change of what can be undone or redone (the window greys its Undo
    // and Redo entries by it); none by default.
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

  private:
    void changed();

    std::deque<ViewWindow> undo_;  // oldest first
    std::deque<ViewWindow> redo_;  // oldest first: the back is the next redo
    std::function<void()> listener_;
};

// Whether two views have the same four edges.
bool sameEdges(const ViewWindow& a, const ViewWindow& b);

// One change of the view by the user, recorded when it ends: the view when the step was
// made is compared with the view when it goes out of scope.
class ViewStep {
  public:
    ViewStep(const ViewWindow& view, ViewHistory& history)
        : view_(view), before_(view), history_(history) {}
    ~ViewStep() { history_.record(before_, view_); }
    ViewStep(const ViewStep&) = delete;
    ViewStep& operator=(const ViewStep&) = delete;

  private:
    const ViewWindow& view_;
    const ViewWindow before_;
    ViewHistory& history_;
};
