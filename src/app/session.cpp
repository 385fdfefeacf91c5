#include "app/session.h"

#include <utility>

#include "app/caption.h"
#include "app/live_reload.h"
#include "app/load.h"
#include "app/recent_files.h"
#include "app/state_file.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "render/render_plot.h"
#include "ui/commands.h"
#include "ui/export_view.h"
#include "util/display_text.h"

static_assert(kCmdRecentFileLast - kCmdRecentFileFirst + 1 == kRecentFileCount,
              "one command id per entry of Recent Files");

PlotSession::PlotSession(std::string statePath, std::optional<std::string> titleOverride)
    : state_(std::make_unique<PlotState>()),
      statePath_(std::move(statePath)),
      titleOverride_(std::move(titleOverride)) {}

PlotSession::~PlotSession() = default;

int PlotSession::readSavedViews() {
    if (statePath_.empty()) return 0;
    return readStateFile(*state_, statePath_);
}

int PlotSession::load(const std::string& path, int fullView, std::int32_t initialXStyle) {
    const int result =
        loadCommandFile(*state_, LoadRequest{path, fullView, initialXStyle, titleOverride_});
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
    return reloadFollowingChanges(*state_, titleOverride_);
}

std::string PlotSession::caption() const {
    return captionText(titleOverride_ ? *titleOverride_ : state_->plotTitle, state_->totalPoints);
}

void PlotSession::print(bool direct) {
    // Print to File proposes the command file's name as Export View does, with ".pdf".
    printPlot(*state_, direct, caption(), proposedOutputPath(state_->commandFileName, ".pdf"));
    // The printed page left its layout in the state; the next paint restores the screen's.
    host().repaintView();
}

bool PlotSession::close() {
    if (statePath_.empty()) return true;
    return writeStateFile(*state_, statePath_);
}
