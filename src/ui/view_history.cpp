#include "ui/view_history.h"

bool sameEdges(const ViewWindow& a, const ViewWindow& b) {
    return a.xFrom == b.xFrom && a.xTo == b.xTo && a.yFrom == b.yFrom && a.yTo == b.yTo;
}

void ViewHistory::record(const ViewWindow& before, const ViewWindow& after) {
    if (sameEdges(before, after)) return;
    undo_.push_back(before);
    while (undo_.size() > kViewHistoryDepth)
        undo_.pop_front();
    redo_.clear();
    changed();
}

namespace {

// Takes the newest view of `from` that differs from `current`, and hands `current` to `to`.
std::optional<ViewWindow> step(std::deque<ViewWindow>& from, std::deque<ViewWindow>& to,
                               const ViewWindow& current) {
    while (!from.empty() && sameEdges(from.back(), current))
        from.pop_back();
    if (from.empty()) return std::nullopt;
    const ViewWindow next = from.back();
    from.pop_back();
    to.push_back(current);
    // Undo and redo only move views between the two: together they never hold more than
    // the depth, but a bound here costs nothing.
    while (to.size() > kViewHistoryDepth)
        to.pop_front();
    return next;
}

}  // namespace

std::optional<ViewWindow> ViewHistory::undo(const ViewWindow& current) {
    const bool had = canUndo();
    const std::optional<ViewWindow> view = step(undo_, redo_, current);
    if (view || had) changed();
    return view;
}

std::optional<ViewWindow> ViewHistory::redo(const ViewWindow& current) {
    const bool had = canRedo();
    const std::optional<ViewWindow> view = step(redo_, undo_, current);
    if (view || had) changed();
    return view;
}

void ViewHistory::clear() {
    if (undo_.empty() && redo_.empty()) return;
    undo_.clear();
    redo_.clear();
    changed();
}

void ViewHistory::changed() {
    if (listener_) listener_();
}
