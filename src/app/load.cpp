#include "app/load.h"

#include "app/caption.h"
#include "cmdfile/command_file.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "platform/host.h"
#include "render/render_plot.h"
#include "ui/navigation.h"
#include "ui/toggles.h"

namespace {

// A window size from the file is used only when both sides lie strictly inside these bounds.
constexpr double kMinWindowSide = 50;
constexpr double kMaxWindowSide = 1000;

bool usableSide(double v) {
    return v > kMinWindowSide && v < kMaxWindowSide;
}

}  // namespace

LoadOutcome loadCommandFile(PlotState& state, const LoadRequest& request, LoadSink& sink,
                            LoadControl* control) {
    const auto& titleOverride = request.titleOverride;
    state.plotTitle = request.path;
    updateCaption(titleOverride, state.plotTitle, state.totalPoints);
    // The print job is named after the caption shown while the file loads.
    const std::string loadingCaption =
        captionText(titleOverride ? *titleOverride : state.plotTitle, state.totalPoints);

    StatusBarSink statusBar;
    LoadRun run(request, request.quiet ? statusBar : sink, control);
    const LoadOutcome read = readCommandFile(state, run);
    // No command sets the ceiling or floor, but they outlive the load: say so beside the plot.
    showCeilingFloor();
    if (read == LoadOutcome::CannotOpen) {
        // The failed load emptied the plot: the caption drops the old total with it.
        updateCaption(titleOverride, state.plotTitle, state.totalPoints);
        return LoadOutcome::CannotOpen;
    }
    setViewAfterLoad(state, request.view);
    state.applyBarBase();
    // A stopped load prints nothing: its plot is not the one the file asked to print.
    if (state.printRequests > 0 && request.printAllowed && !run.log.stopRequested())
        printPlot(state, true, loadingCaption);
    if (usableSide(state.windowWidth) && usableSide(state.windowHeight))
        host().resizeMainWindow(static_cast<int>(state.windowWidth),
                                static_cast<int>(state.windowHeight));
    state.sizeCircles = processValues().drawSizeCircles;
    updateCaption(titleOverride, state.plotTitle, state.totalPoints);
    return state.exitRequests == 0 ? LoadOutcome::Loaded : LoadOutcome::EndRequested;
}

LoadOutcome loadKeepingMarks(PlotState& state, const LoadRequest& request, LoadSink& sink,
                             LoadControl* control) {
    const auto marks = state.marks;
    const LoadOutcome result = loadCommandFile(state, request, sink, control);
    for (std::size_t k = 0; k < static_cast<std::size_t>(kLoadMark); ++k)
        if (marks[k].set) state.marks[k] = marks[k];
    return result;
}
