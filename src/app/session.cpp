#include "app/session.h"

#include <utility>

#include "app/caption.h"
#include "app/load.h"
#include "app/state_file.h"
#include "model/plot_state.h"
#include "platform/host.h"
#include "render/render_plot.h"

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
    return loadCommandFile(*state_, LoadRequest{path, fullView, initialXStyle, titleOverride_});
}

int PlotSession::reload() {
    if (state_->commandFileName.empty()) return -1;
    return load(state_->commandFileName, 0);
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
