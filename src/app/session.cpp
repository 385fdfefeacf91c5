#include "app/session.h"

#include <utility>

#include "app/caption.h"
#include "app/live_reload.h"
#include "app/load.h"
#include "app/recent_files.h"
#include "app/state_file.h"
#include "app/take_up_check.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "render/render_plot.h"
#include "ui/commands.h"
#include "util/display_text.h"

static_assert(kCmdRecentFileLast - kCmdRecentFileFirst + 1 == kRecentFileCount,
              "one command id per entry of Recent Files");

PlotSession::PlotSession(std::string statePath, std::optional<std::string> titleOverride)
    : state_(std::make_unique<PlotState>()),
      statePath_(std::move(statePath)),
      titleOverride_(std::move(titleOverride)),
      takeUpCheck_(std::make_unique<TakeUpCheck>()) {}

PlotSession::~PlotSession() = default;

int PlotSession::readSavedViews() {
    if (statePath_.empty()) return 0;
    return readStateFile(*state_, statePath_);
}

int PlotSession::load(const std::string& path, int fullView, std::int32_t initialXStyle) {
    const int result =
        loadCommandFile(*state_, LoadRequest{path, fullView, initialXStyle, titleOverride_});
    takeUpCheck_->forget();  // every file was read whole
    if (result != 2) noteRecentFile(path);
    return result;
}

void PlotSession::setRecentFilesFile(const std::string& file) {
    recentFilesFile_ = file;
    recentFiles_ = readRecentFiles(file);
}

void PlotSession::noteRecentFile(const std::string& path) {
    const std::vector<std::string> list = withRecentFile(recentFiles_, recentEntryFor(path));
    if (list == recentFiles_) return;
    recentFiles_ = list;
    if (!recentFilesFile_.empty()) writeRecentFiles(recentFilesFile_, recentFiles_);
}

int PlotSession::openRecentFile(std::size_t index) {
    if (index >= recentFiles_.size()) return -1;
    const std::string path = recentFiles_[index];
    if (!recentFileExists(path)) {
        recentFiles_ = withoutRecentFile(recentFiles_, path);
        if (!recentFilesFile_.empty()) writeRecentFiles(recentFilesFile_, recentFiles_);
        host().setPaneText(kPaneMessage,
                           "No longer there, taken off Recent Files: " + displayText(path));
        return -1;
    }
    return load(path, 1);
}

int PlotSession::reload() {
    if (state_->commandFileName.empty()) return -1;
    return load(state_->commandFileName, 0);
}

int PlotSession::reloadAfterChange() {
    const int result = reloadFollowingChanges(*state_, titleOverride_, !takeUpCheck_->stale());
    if (result == kReloadKept || result == -1) return result;  // nothing was loaded
    if (state_->takeUpClaims.empty())
        takeUpCheck_->forget();
    else
        takeUpCheck_->check(state_->takeUpClaims);
    return result;
}

std::string PlotSession::caption() const {
    return captionText(titleOverride_ ? *titleOverride_ : state_->plotTitle, state_->totalPoints);
}

void PlotSession::print(bool direct) {
    printPlot(*state_, direct, caption());
    // The printed page left its layout in the state; the next paint restores the screen's.
    host().repaintView();
}

bool PlotSession::close() {
    if (statePath_.empty()) return true;
    return writeStateFile(*state_, statePath_);
}
