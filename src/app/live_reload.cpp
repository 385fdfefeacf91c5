#include "app/live_reload.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/load.h"
#include "cmdfile/command_file.h"
#include "input/load_sink.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "ui/navigation.h"
#include "util/display_text.h"

std::vector<std::string> watchedFiles(const PlotState& state) {
    std::vector<std::string> files;
    // A stream changes as it is written, not as a file is saved: none sets off a reload, and
    // a command file read from one cannot be reloaded at all.
    if (state.commandFileName.empty() || state.wasStream(state.commandFileName)) return files;
    files.push_back(state.commandFileName);
    for (const std::string& f : state.dataFiles)
        if (!state.wasStream(f) && std::find(files.begin(), files.end(), f) == files.end())
            files.push_back(f);
    return files;
}

void ReloadSchedule::changed(std::int64_t now) {
    if (pending_) return;  // the first change of a burst sets the time
    pending_ = true;
    firstChange_ = now;
}

std::int64_t ReloadSchedule::dueIn(std::int64_t now) const {
    if (!pending_) return -1;
    std::int64_t due = firstChange_ + kSettleMs;
    if (reloadedOnce_) due = std::max(due, lastReloadEnd_ + kGapMs);
    return std::max<std::int64_t>(0, due - now);
}

bool ReloadSchedule::takeDue(std::int64_t now, bool busy) {
    if (busy || dueIn(now) != 0) return false;
    pending_ = false;
    return true;
}

void ReloadSchedule::reloaded(std::int64_t now) {
    reloadedOnce_ = true;
    lastReloadEnd_ = now;
}

namespace {

// Edges closer than this part of the data's width count as equal: the fit's margins are
// computed, not read, so an edge that was set to the extent may differ in the last bits.
constexpr double kEdgeTolerance = 1e-9;

bool hasData(const PlotState& state) {
    return state.objectCount > 0 && state.dataXMax > state.dataXMin &&
           std::isfinite(state.dataXMax - state.dataXMin);
}

bool hasYRange(const PlotState& state) {
    return state.dataYMax > state.dataYMin && std::isfinite(state.dataYMax - state.dataYMin);
}

}  // namespace

EndFollow endFollowBefore(const PlotState& state) {
    EndFollow f;
    if (!hasData(state)) return f;
    const double slack = kEdgeTolerance * (state.dataXMax - state.dataXMin);
    f.atEnd = state.view.xTo >= state.dataXMax - slack;
    f.wholeRange = state.view.xFrom <= state.dataXMin + slack;
    f.width = state.view.xTo - state.view.xFrom;
    if (hasYRange(state)) {
        const double ySlack = kEdgeTolerance * (state.dataYMax - state.dataYMin);
        f.wholeY = std::abs(state.view.yFrom - state.dataYMin) <= ySlack &&
                   std::abs(state.view.yTo - state.dataYMax) <= ySlack;
    }
    return f;
}

void followEnd(PlotState& state, const EndFollow& before) {
    if (!before.atEnd || !hasData(state)) return;
    ViewWindow& v = state.view;
    v.xTo = state.dataXMax;
    v.xFrom = before.wholeRange ? state.dataXMin : std::max(state.dataXMin, v.xTo - before.width);
    if (before.wholeY && hasYRange(state)) {
        v.yFrom = state.dataYMin;
        v.yTo = state.dataYMax;
    }
    publishView(state);
}

namespace {

// The status bar's text for a file caught in a gap.
std::string gapText(const std::string& path, bool missing) {
    return "Plot kept: " + displayText(path) + (missing ? " is missing" : " is empty");
}

// Whether the command file is caught missing, or empty where the plot shows objects: the text
// that says so.
std::optional<std::string> commandFileGap(const PlotState& state) {
    std::error_code ec;
    const std::string& path = state.commandFileName;
    if (!std::filesystem::exists(path, ec)) return gapText(path, true);
    if (state.objectCount > 0 && std::filesystem::is_regular_file(path, ec) &&
        std::filesystem::file_size(path, ec) == 0)
        return gapText(path, false);
    return std::nullopt;
}

}  // namespace

LoadOutcome reloadFollowingChanges(PlotState& state, const LoadRequest& asLoaded,
                                   bool takeUpAppends, LoadControl* control) {
    if (state.commandFileName.empty()) return LoadOutcome::NothingLoaded;
    if (const std::optional<std::string> gap = commandFileGap(state)) {
        host().setPaneText(kPaneMessage, *gap);
        return LoadOutcome::Kept;
    }
    const EndFollow before = endFollowBefore(state);
    LoadRequest request = asLoaded;
    request.path = state.commandFileName;
    request.view = ViewAfterLoad::KeepAsFarAsDataAllow;
    request.printAllowed = false;
    request.takeUpAppends = takeUpAppends;
    request.keepThroughGaps = true;
    request.quiet = true;
    const LoadOutcome result = loadKeepingMarks(state, request, boxSink(), control);
    followEnd(state, before);
    if (!state.keptFiles.empty()) {  // said last, so no message of the load hides it
        const PlotState::KeptFile& kept = state.keptFiles.front();
        host().setPaneText(kPaneMessage, gapText(kept.path, kept.missing));
    }
    return result;
}

bool takeUpCommandStream(PlotState& state, LoadControl* control) {
    const bool hadData = hasData(state);
    const EndFollow before = endFollowBefore(state);
    LoadRequest request;
    request.path = state.commandFileName;
    request.printAllowed = false;
    request.quiet = true;
    StatusBarSink statusBar;
    LoadRun run(request, statusBar, control);
    if (!continueCommandStream(state, run)) return false;
    // The first lines of a stream that gave none before its window came up: the whole plot.
    if (!hadData)
        showFullView(state);
    else
        followEnd(state, before);
    return true;
}
