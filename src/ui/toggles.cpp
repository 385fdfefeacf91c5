/*
 * Display toggles that change the shared PlotState or the process-wide ProcessValues and then ask
 * the host to repaint, while the plot-top pair hand off to showFullView instead. The ceiling and
 * floor go from a dialog form into ProcessValues, then through ceilingFloorPaneText into the
 * status-bar pane.
 */
#include "ui/toggles.h"

#include "model/plot_state.h"
#include "model/process_values.h"
#include "model/words.h"
#include "platform/host.h"
#include "ui/dialogs.h"
#include "ui/navigation.h"
#include "ui/object_forms.h"

void cycleDotSize(PlotState& state) {
    for (int i = 0; i < state.objectCount; ++i) {
        std::int32_t& size = state.object(i).dotSize;
        // Each object's current code is written back through the reference, so objects that start
        // at different sizes step on from their own and stay out of step.
        size = kDotSizeWords.nextCode(size);
    }
    host().repaintView();
}

void cycleLineWidth(PlotState& state) {
    for (int i = 0; i < state.objectCount; ++i) {
        std::int32_t& width = state.object(i).lineWidth;
        width = kLineWidthWords.nextCode(width);
    }
    host().repaintView();
}

void cycleGridLines(PlotState& state) {
    if (state.xGridLines == 0) {
        state.xGridLines = 6;
        state.yGridLines = 5;
    } else {
        state.xGridLines += 2;
        state.yGridLines += 2;
        // The two counts are checked apart: from 22/21 the next step gives 24/23, and since both
        // reach 23, both fall to 0 together.
        if (state.xGridLines >= 23) state.xGridLines = 0;
        if (state.yGridLines >= 23) state.yGridLines = 0;
    }
    host().repaintView();
}

void toggleSizeCircles(PlotState& state) {
    ProcessValues& pv = processValues();
    state.sizeCircles = state.sizeCircles == 0 ? 1 : 0;
    // Each flag flips from its own value, so if the two ever differ they keep differing.
    pv.drawSizeCircles = pv.drawSizeCircles == 0 ? 1 : 0;
    host().repaintView();
}

void raisePlotTop(PlotState& state) {
    // With dataYMin 0 and dataYMax 100 the top becomes 110; a lower then takes a tenth of the new
    // span, 11, giving 99, so a raise and a lower do not cancel exactly.
    state.dataYMax += (state.dataYMax - state.dataYMin) * 0.1;
    showFullView(state);
}

void lowerPlotTop(PlotState& state) {
    state.dataYMax -= (state.dataYMax - state.dataYMin) * 0.1;
    showFullView(state);
}

void editCeilingFloor(Dialogs& dialogs) {
    ProcessValues& pv = processValues();
    CeilingFloorForm form;
    form.ceiling = pv.yCeiling;
    form.floor = pv.yFloor;
    // The dialog edits a copy: on cancel, ProcessValues, the pane and the view stay as they were.
    if (!dialogs.editCeilingFloor(form)) return;
    pv.yCeiling = form.ceiling;
    pv.yFloor = form.floor;
    showCeilingFloor();
    host().repaintView();
}

std::string ceilingFloorPaneText(std::int32_t ceiling, std::int32_t floor) {
    std::string text;
    if (ceiling != kNoYCeiling) text = "Ceil " + std::to_string(ceiling);
    if (floor != kNoYFloor) {
        // The space goes in only when a ceiling was written, so a lone floor has no leading space.
        if (!text.empty()) text += ' ';
        text += "Floor " + std::to_string(floor);
    }
    return text;
}

void showCeilingFloor() {
    const ProcessValues& pv = processValues();
    host().setPaneText(kPaneCeilingFloor, ceilingFloorPaneText(pv.yCeiling, pv.yFloor));
}
