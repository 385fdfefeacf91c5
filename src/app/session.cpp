#include "app/session.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/caption.h"
#include "app/kept_file.h"
#include "app/live_reload.h"
#include "app/load.h"
#include "app/recent_files.h"
#include "app/startup.h"
#include "app/state_file.h"
#include "app/take_up_check.h"
#include "cmdfile/live_streams.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "render/render_plot.h"
#include "ui/commands.h"
#include "ui/export_view.h"
#include "ui/pointer_tools.h"
#include "util/display_text.h"

static_assert(kCmdRecentFileLast - kCmdRecentFileFirst + 1 == kRecentFileCount,
              "one command id per entry of Recent Files");

PlotSession::PlotSession(std::string statePath, std::optional<std::string> titleOverride)
    : state_(std::make_unique<PlotState>()),
      statePath_(std::move(statePath)),
      titleOverride_(std::move(titleOverride)),
      takeUpCheck_(std::make_unique<TakeUpCheck>()) {}

PlotSession::~PlotSession() = default;

// Announces a change of the session to its listeners when the outermost operation that made
// one ends (after whatever its reads left open).
class ChangeAnnouncement {
  public:
    explicit ChangeAnnouncement(PlotSession& session) : session_(session) {
        ++session_.changesOpen_;
    }
    ~ChangeAnnouncement() {
        if (--session_.changesOpen_ > 0) return;
        // A copy: a listener may add or remove listeners.
        const auto listeners = session_.changeListeners_;
        for (const auto& entry : listeners)
            entry.second();
    }
    ChangeAnnouncement(const ChangeAnnouncement&) = delete;
    ChangeAnnouncement& operator=(const ChangeAnnouncement&) = delete;

  private:
    PlotSession& session_;
};

// The control of a load the session runs, made when it starts and gone when it ends; while it
// lives the session's loadRunning, stopLoad and progress listener reach it. One opened inside
// another (a reload after a change takes up a command stream) is part of the outer load and
// goes on with its control.
class LoadUnderWay {
  public:
    explicit LoadUnderWay(PlotSession& session)
        : session_(session), control_(session.progressListener_), outer_(session.runningLoad_) {
        if (!outer_) session_.runningLoad_ = &control_;
    }
    ~LoadUnderWay() {
        if (!outer_) session_.runningLoad_ = nullptr;
    }
    LoadUnderWay(const LoadUnderWay&) = delete;
    LoadUnderWay& operator=(const LoadUnderWay&) = delete;

    LoadControl* control() { return outer_ ? outer_ : &control_; }

  private:
    PlotSession& session_;
    LoadControl control_;
    LoadControl* outer_;
};

void PlotSession::stopLoad() {
    if (runningLoad_) runningLoad_->requestStop();
}

int PlotSession::onChanged(std::function<void()> listener) {
    changeListeners_.emplace_back(++nextListenerId_, std::move(listener));
    return nextListenerId_;
}

void PlotSession::removeChangeListener(int id) {
    for (auto it = changeListeners_.begin(); it != changeListeners_.end(); ++it)
        if (it->first == id) {
            changeListeners_.erase(it);
            return;
        }
}

void PlotSession::setFollowChanges(bool on) {
    const ChangeAnnouncement changed(*this);
    followChanges_ = on;
}

int PlotSession::readSavedViews() {
    if (statePath_.empty()) return 0;
    const std::string chosen = stateFileToRead(statePath_, stateFallbackPath_);
    if (chosen != statePath_) {
        // Something that is no regular file in the state path's place is named even though
        // the fallback is read: the views cannot be kept there either.
        const KeptFileText passedOver = readKeptFile(statePath_);
        if (!passedOver.read) noteOnStatusBar(passedOver.note);
    }
    std::string note;
    const int taken = readStateFile(*state_, chosen, &note);
    noteOnStatusBar(note);
    return taken;
}

void PlotSession::noteOnStatusBar(const std::string& note) {
    if (note.empty()) return;
    fileNotes_ = fileNotes_.empty() ? note : fileNotes_ + "; " + note;
    host().setPaneText(kPaneMessage, fileNotes_);
}

bool PlotSession::start(const CommandLineResult& commandLine) {
    const ChangeAnnouncement changed(*this);
    commandLineLoad_ = commandLineLoad(commandLine);
    captionFromCommandLine_ = true;  // -t, shown from the start whether or not a file is named
    LoadUnderWay running(*this);
    return applyOptionsAndLoad(*state_, commandLineLoad_, *loadSink_, running.control());
}

namespace {

// The absolute form of a path, its "." and ".." taken out by their text alone; the text as
// it stands when even that fails.
std::filesystem::path comparable(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? std::filesystem::path(path) : absolute.lexically_normal();
}

}  // namespace

bool PlotSession::isCommandLineFile(const std::string& path) const {
    const std::string& named = commandLineLoad_.path;
    if (named.empty() || path.empty()) return false;
    return path == named || comparable(path) == comparable(named);
}

LoadRequest PlotSession::requestFor(const std::string& path, ViewAfterLoad view,
                                    std::int32_t initialXStyle) const {
    LoadRequest request;
    if (isCommandLineFile(path)) {
        request = commandLineLoad_;
    } else {
        request.titleOverride = titleOverride_;
        // Slot 0 may still hold -s and -c from the start-up (the command line's file could
        // not be opened, or held no object): this file starts from the defaults instead.
        if (!commandLineLoad_.firstObject.empty())
            request.firstObject = FirstObjectStart::defaults();
    }
    request.path = path;
    request.view = view;
    if (initialXStyle != 0) request.initialXStyle = initialXStyle;
    return request;
}

LoadOutcome PlotSession::load(const std::string& path, ViewAfterLoad view,
                              std::int32_t initialXStyle) {
    const ChangeAnnouncement changed(*this);
    interaction_.viewHistory.clear();  // another file, or the same one anew
    return loadAsRequested(requestFor(path, view, initialXStyle));
}

LoadOutcome PlotSession::loadAsRequested(const LoadRequest& request) {
    captionFromCommandLine_ = isCommandLineFile(request.path);
    LoadUnderWay running(*this);
    const LoadOutcome result = loadCommandFile(*state_, request, *loadSink_, running.control());
    takeUpCheck_->forget();  // every file was read whole
    if (result != LoadOutcome::CannotOpen) noteRecentFile(request.path);
    return result;
}

void PlotSession::setRecentFilesFile(const std::string& file) {
    recentFilesFile_ = file;
    std::string note;
    recentFiles_ = readRecentFiles(file, &note);
    noteOnStatusBar(note);
}

void PlotSession::noteRecentFile(const std::string& path) {
    const std::vector<std::string> list = withRecentFile(recentFiles_, recentEntryFor(path));
    if (list == recentFiles_) return;
    recentFiles_ = list;
    if (!recentFilesFile_.empty()) writeRecentFiles(recentFilesFile_, recentFiles_);
}

void PlotSession::clearRecentFiles() {
    recentFiles_.clear();
    if (!recentFilesFile_.empty()) writeRecentFiles(recentFilesFile_, recentFiles_);
}

LoadOutcome PlotSession::openRecentFile(std::size_t index) {
    const ChangeAnnouncement changed(*this);
    if (index >= recentFiles_.size()) return LoadOutcome::NothingLoaded;
    const std::string path = recentFiles_[index];
    if (!recentFileExists(path)) {
        recentFiles_ = withoutRecentFile(recentFiles_, path);
        if (!recentFilesFile_.empty()) writeRecentFiles(recentFilesFile_, recentFiles_);
        host().setPaneText(kPaneMessage,
                           "No longer there, taken off Recent Files: " + displayText(path));
        return LoadOutcome::NothingLoaded;
    }
    return load(path, ViewAfterLoad::Full);
}

bool PlotSession::commandFileWasStream() const {
    const std::string& path = state_->commandFileName;
    if (!state_->wasStream(path)) return false;
    // Its lines were read once; the plot stays as they made it.
    host().setPaneText(kPaneMessage, displayText(path) + kStreamNotReloaded);
    return true;
}

void PlotSession::followStreams(std::function<void()> arrived) {
    state_->liveStreams = std::make_shared<LiveStreams>();
    state_->liveStreams->arrived = std::move(arrived);
}

void PlotSession::stopFollowingStreams() {
    state_->liveStreams.reset();  // each stream's thread ends
}

bool PlotSession::streamsWaiting() const {
    return state_->liveStreams && state_->liveStreams->waiting();
}

bool PlotSession::takeUpCommandStream() {
    LoadUnderWay running(*this);
    if (!::takeUpCommandStream(*state_, running.control())) return false;
    host().setCaption(caption());
    host().repaintView();
    return true;
}

LoadOutcome PlotSession::reload() {
    const ChangeAnnouncement changed(*this);
    // The user's reload starts the history anew; one set off by a change keeps it
    // (reloadAfterChange), so undo goes back over a followed end.
    interaction_.viewHistory.clear();
    if (takeUpCommandStream()) return LoadOutcome::Loaded;
    if (state_->commandFileName.empty() || commandFileWasStream())
        return LoadOutcome::NothingLoaded;
    LoadRequest request = requestFor(state_->commandFileName, ViewAfterLoad::KeepAsFarAsDataAllow);
    request.keepStreams = true;
    return loadAsRequested(request);
}

LoadOutcome PlotSession::reloadAfterChange() {
    const ChangeAnnouncement changed(*this);
    // A stop (Escape, a close) ends a take-up of appended lines as it ends a whole load.
    LoadUnderWay running(*this);
    if (takeUpCommandStream()) return LoadOutcome::Loaded;
    if (state_->commandFileName.empty() || commandFileWasStream())
        return LoadOutcome::NothingLoaded;
    LoadRequest request = requestFor(state_->commandFileName, ViewAfterLoad::KeepAsFarAsDataAllow);
    request.keepStreams = true;
    const LoadOutcome result =
        reloadFollowingChanges(*state_, request, !takeUpCheck_->stale(), running.control());
    if (result == LoadOutcome::Kept || result == LoadOutcome::NothingLoaded)
        return result;  // nothing was loaded
    if (state_->takeUpClaims.empty())
        takeUpCheck_->forget();
    else
        takeUpCheck_->check(state_->takeUpClaims);
    return result;
}

std::string PlotSession::caption() const {
    const std::optional<std::string>& title =
        captionFromCommandLine_ ? commandLineLoad_.titleOverride : titleOverride_;
    return captionText(title ? *title : state_->plotTitle, state_->totalPoints);
}

void PlotSession::print(bool direct) {
    // Print to File proposes the command file's name as Export View does, with ".pdf".
    printPlot(*state_, direct, caption(), proposedOutputPath(state_->commandFileName, ".pdf"),
              style_);
    // The printed page left its layout in the state; the next paint restores the screen's.
    host().repaintView();
}

bool PlotSession::close(CloseWay way) {
    viewsLost_ = false;
    if (statePath_.empty()) return true;
    std::string why;
    if (writeStateFile(*state_, statePath_, &why)) return true;
    std::string where = displayText(statePath_) + " (" + why + ")";
    if (!stateFallbackPath_.empty()) {
        std::string fallbackWhy;
        if (writeStateFile(*state_, stateFallbackPath_, &fallbackWhy)) return true;
        where += " nor to " + displayText(stateFallbackPath_) + " (" + fallbackWhy + ")";
    }
    viewsLost_ = true;
    const std::string text =
        "The saved views could not be written to " + where + ": the marks of this run are lost.";
    if (way == CloseWay::ByUser) {
        host().warningBox(text);
    } else {
        std::fprintf(stderr, "vexil: %s\n", text.c_str());
        std::fflush(stderr);
    }
    return false;
}

void PlotSession::setReadableAxes(bool on) {
    settings_.readableAxes = on;
    style_.readable = on;
    keepSettings();
    host().repaintView();
}

void PlotSession::setLegend(bool on) {
    settings_.legend = on;
    style_.legend = on;
    keepSettings();
    host().repaintView();
}

void PlotSession::keepSettings() const {
    if (!settingsFile_.empty()) writeUserSettings(settingsFile_, settings_);
}

void PlotSession::setShowStatistics(bool on) {
    showStatistics_ = on;
    if (settings_.statistics == on) return;
    settings_.statistics = on;
    keepSettings();
}

void PlotSession::setPositionOnHover(bool on) {
    ::setPositionOnHover(interaction_.pointer, on);
    if (settings_.positionOnHover == on) return;
    settings_.positionOnHover = on;
    keepSettings();
}

void PlotSession::setSettingsFile(const std::string& file) {
    settingsFile_ = file;
    std::string note;
    settings_ = readUserSettings(file, &note);
    style_.readable = settings_.readableAxes;
    style_.legend = settings_.legend;
    showStatistics_ = settings_.statistics;
    interaction_.pointer.positionOnHover = settings_.positionOnHover;
    noteOnStatusBar(note);
}

void PlotSession::setDesktopLook(const FontSpec& font, Color text, Color window) {
    style_.labelFont = font;
    style_.labelColor = text;
    style_.marginColor = window;
}
