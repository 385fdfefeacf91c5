/*
 * Carries out the navigation that a command row names: the row's op picks the navigation call, and
 * its step picks the fraction of the view a move covers.
 */
#include "ui/navigation_commands.h"

#include "model/plot_state.h"
#include "ui/commands.h"
#include "ui/navigation.h"

namespace {

// The fraction of the width or height a move goes.
double moveFraction(MoveStep step) {
    switch (step) {
        case MoveStep::Little:
            return 0.005;
        case MoveStep::Big:
            return 0.5;
        case MoveStep::Plain:
            break;
    }
    // Plain, and any step outside the three named ones, moves 0.15 of the view.
    return 0.15;
}

}  // namespace

bool navigate(PlotState& state, Navigation navigation) {
    const ViewWindow& v = state.view;
    const double fraction = moveFraction(navigation.step);
    switch (navigation.op) {
        case NavigationOp::None:
            return false;
        case NavigationOp::FullView:
            showFullView(state);
            break;
        case NavigationOp::ZoomIn:
            zoomX(state, kZoomIn);
            zoomY(state, kZoomIn);
            break;
        case NavigationOp::ZoomOut:
            zoomX(state, kZoomOut);
            zoomY(state, kZoomOut);
            break;
        case NavigationOp::ZoomXIn:
            zoomX(state, kZoomIn);
            break;
        case NavigationOp::ZoomXOut:
            zoomX(state, kZoomOut);
            break;
        case NavigationOp::ZoomYTopIn:
            zoomYTop(state, kZoomIn);
            break;
        case NavigationOp::ZoomYTopOut:
            zoomYTop(state, kZoomOut);
            break;
        case NavigationOp::MoveLeft:
            // v refers to the live view, so the distance uses the width before the pan; a width of
            // 20 moves 3 world units on a plain step.
            panX(state, -fraction * (v.xTo - v.xFrom));
            break;
        case NavigationOp::MoveRight:
            panX(state, fraction * (v.xTo - v.xFrom));
            break;
        case NavigationOp::MoveUp:
            // Up adds to y, since yTo is the top edge of the view.
            panY(state, fraction * (v.yTo - v.yFrom));
            break;
        case NavigationOp::MoveDown:
            panY(state, -fraction * (v.yTo - v.yFrom));
            break;
    }
    // True means an op was run, even when a zoom was refused for a range that is already too
    // small.
    return true;
}

bool runNavigationCommand(PlotState& state, int commandId) {
    const CommandRow* row = findCommand(commandId);
    return row && navigate(state, row->navigation);
}
