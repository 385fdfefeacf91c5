#include "ui/navigation.h"

#include "model/plot_state.h"
#include "platform/host.h"

namespace {

constexpr int kFirstMarkKey = 0x30;  // '0'

bool strictlyInside(double v, double lo, double hi) {
    return lo < v && v < hi;
}

}  // namespace

void publishView(PlotState& state) {
    state.setDrawWindow(state.view.xFrom, state.view.xTo, state.view.yFrom, state.view.yTo);
    host().repaintView();
}

static void viewToExtents(PlotState& state) {
    state.view.xFrom = state.dataXMin;
    state.view.yFrom = state.dataYMin;
    state.view.xTo = state.dataXMax;
    state.view.yTo = state.dataYMax;
}

void showFullView(PlotState& state) {
    WaitCursor wait;
    viewToExtents(state);
    publishView(state);
}

void setViewAfterLoad(PlotState& state, int fullView) {
    WaitCursor wait;
    viewToExtents(state);
    if (fullView)
        publishView(state);
    else
        restoreMark(state, kFirstMarkKey + kLoadMark);
}

void storeMark(PlotState& state, int keyCode) {
    const int i = keyCode - kFirstMarkKey;
    if (i < 0 || i >= kMarkCount) return;
    ViewMark& m = state.marks[static_cast<std::size_t>(i)];
    m.set = 1;
    m.xFrom = state.view.xFrom;
    m.xTo = state.view.xTo;
    m.yFrom = state.view.yFrom;
    m.yTo = state.view.yTo;
}

void restoreMark(PlotState& state, int keyCode) {
    const int i = keyCode - kFirstMarkKey;
    if (i < 0 || i >= kMarkCount) return;
    const ViewMark& m = state.marks[static_cast<std::size_t>(i)];
    if (!m.set) return;
    ViewWindow& v = state.view;
    if (strictlyInside(m.xFrom, state.dataXMin, state.dataXMax)) v.xFrom = m.xFrom;
    if (strictlyInside(m.yFrom, state.dataYMin, state.dataYMax)) v.yFrom = m.yFrom;
    if (strictlyInside(m.xTo, state.dataXMin, state.dataXMax)) v.xTo = m.xTo;
    if (strictlyInside(m.yTo, state.dataYMin, state.dataYMax)) v.yTo = m.yTo;
    publishView(state);
}
