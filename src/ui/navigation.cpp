/*
 * Moves, zooms, centres and resets the state's view window within the data extents, and stores and
 * restores it in numbered marks. Every change that reaches its end goes through publishView, which
 * copies the view into the draw window and asks the host to repaint. storeMark alone publishes
 * nothing.
 */
#include "ui/navigation.h"

#include <algorithm>

#include "model/plot_state.h"
#include "platform/host.h"

namespace {

constexpr int kFirstMarkKey = 0x30;  // '0'

constexpr double kSmallestZoomInRange = 0.0005;

bool strictlyInside(double v, double lo, double hi) {
    return lo < v && v < hi;
}

// Both edges of one axis move by factor x the range. Returns false when a zoom in was
// refused because the range is already below the smallest one.
bool zoomAxis(double& from, double& to, double extentMin, double extentMax, int direction,
              double factor) {
    // With factor 0.1 on [0, 10], step is 1: zooming in gives [1, 9], zooming out gives [-1, 11]
    // clamped to the extents.
    const double range = to - from;
    double step = range * factor;
    // A zero-width range would never grow, so it steps by one world unit instead.
    if (step == 0) step = 1;
    if (direction < 0) {
        if (range < kSmallestZoomInRange) return false;
        step = -step;
    }
    const double oldTo = to;
    from -= step;
    if (extentMin > from)
        from = extentMin;
    else if (from > oldTo)
        from = oldTo - 1;
    to += step;
    if (to > extentMax)
        to = extentMax;
    else if (from > to)
        to = from + 1;
    return true;
}

// Slides [from, to] by distance, stopping at the extents. With to already beyond extentMax
// a slide upwards gives a negative step, which moves the window back by the overhang.
void panAxis(double& from, double& to, double extentMin, double extentMax, double distance) {
    double s;
    if (distance < 0) {
        // The slide is cut to the room left to the extent: from 2 with extentMin 0 and distance -5
        // moves by only 2.
        s = std::min(from - extentMin, -distance);
        from -= s;
        to -= s;
    } else {
        // extentMax - to is negative for a view already beyond the top, so s pulls the view back.
        s = std::min(extentMax - to, distance);
        from += s;
        to += s;
    }
}

}  // namespace

void publishView(PlotState& state) {
    state.setDrawWindow(state.view.xFrom, state.view.xTo, state.view.yFrom, state.view.yTo);
    host().repaintView();
}

void zoomX(PlotState& state, int direction, double factor) {
    ViewWindow& v = state.view;
    if (zoomAxis(v.xFrom, v.xTo, state.dataXMin, state.dataXMax, direction, factor))
        publishView(state);
}

void zoomY(PlotState& state, int direction, double factor) {
    ViewWindow& v = state.view;
    if (zoomAxis(v.yFrom, v.yTo, state.dataYMin, state.dataYMax, direction, factor))
        publishView(state);
}

void zoomYTop(PlotState& state, int direction, double factor) {
    ViewWindow& v = state.view;
    double step = (v.yTo - v.yFrom) * factor;
    if (step == 0) step = 1;
    if (direction < 0) step = -step;
    v.yTo += step;
    if (v.yTo > state.dataYMax)
        v.yTo = state.dataYMax;
    else if (v.yFrom > v.yTo)
        v.yTo = v.yFrom + 1;
    publishView(state);
}

void panX(PlotState& state, double distance) {
    panAxis(state.view.xFrom, state.view.xTo, state.dataXMin, state.dataXMax, distance);
    publishView(state);
}

void panY(PlotState& state, double distance) {
    panAxis(state.view.yFrom, state.view.yTo, state.dataYMin, state.dataYMax, distance);
    publishView(state);
}

void centreAt(PlotState& state, const Rect& plot, int column, int row) {
    if (plot.isEmpty()) return;
    ViewWindow& v = state.view;
    const double w = v.xTo - v.xFrom;
    const double h = v.yTo - v.yFrom;
    // The world point under the pixel, as the cross-hair readout reads it, becomes the centre.
    const double x = v.xFrom + (column - plot.left) / double(plot.width()) * w;
    // Pixel rows grow downward, so y is measured down from yTo; a row at plot.top gives yTo.
    const double y = v.yTo - (row - plot.top) / double(plot.height()) * h;
    v.xFrom = x - w * 0.5;
    if (state.dataXMin > v.xFrom) v.xFrom = state.dataXMin;
    v.xTo = v.xFrom + w;
    v.yFrom = y - h * 0.5;
    if (state.dataYMin > v.yFrom) v.yFrom = state.dataYMin;
    v.yTo = v.yFrom + h;
    publishView(state);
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

void setViewAfterLoad(PlotState& state, ViewAfterLoad view) {
    WaitCursor wait;
    // Edges that a mark does not restore keep the extents set here.
    viewToExtents(state);
    if (view == ViewAfterLoad::Full)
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
    // Each edge is tested on its own, so a mark may come back partly, mixed with the current
    // edges.
    if (strictlyInside(m.xFrom, state.dataXMin, state.dataXMax)) v.xFrom = m.xFrom;
    if (strictlyInside(m.yFrom, state.dataYMin, state.dataYMax)) v.yFrom = m.yFrom;
    if (strictlyInside(m.xTo, state.dataXMin, state.dataXMax)) v.xTo = m.xTo;
    if (strictlyInside(m.yTo, state.dataYMin, state.dataYMax)) v.yTo = m.yTo;
    publishView(state);
}
