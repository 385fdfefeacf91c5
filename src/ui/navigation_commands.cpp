#include "ui/navigation_commands.h"

#include "model/plot_state.h"
#include "ui/navigation.h"

namespace {

// Fractions of the width or height moved by the plain, little and big step of a group.
constexpr double kMoveSteps[3] = {0.15, 0.005, 0.5};

// The step of a move command, or -1 when the id is not in the group starting at `first`.
int moveStep(int id, int first) {
    return id >= first && id < first + 3 ? id - first : -1;
}

}  // namespace

bool runNavigationCommand(PlotState& state, int id) {
    const ViewWindow& v = state.view;
    switch (id) {
        case kCmdFullView:
            showFullView(state);
            return true;
        case kCmdZoomIn:
        case kCmdZoomInButton:
            zoomX(state, kZoomIn);
            zoomY(state, kZoomIn);
            return true;
        case kCmdZoomOut:
        case kCmdZoomOutButton:
            zoomX(state, kZoomOut);
            zoomY(state, kZoomOut);
            return true;
        case kCmdZoomXIn:
            zoomX(state, kZoomIn);
            return true;
        case kCmdZoomXOut:
            zoomX(state, kZoomOut);
            return true;
        case kCmdZoomYTopIn:
            zoomYTop(state, kZoomIn);
            return true;
        case kCmdZoomYTopOut:
            zoomYTop(state, kZoomOut);
            return true;
        default:
            break;
    }
    if (int s = moveStep(id, kCmdMoveLeft); s >= 0) {
        panX(state, -kMoveSteps[s] * (v.xTo - v.xFrom));
    } else if (int s = moveStep(id, kCmdMoveRight); s >= 0) {
        panX(state, kMoveSteps[s] * (v.xTo - v.xFrom));
    } else if (int s = moveStep(id, kCmdMoveUp); s >= 0) {
        panY(state, kMoveSteps[s] * (v.yTo - v.yFrom));
    } else if (int s = moveStep(id, kCmdMoveDown); s >= 0) {
        panY(state, -kMoveSteps[s] * (v.yTo - v.yFrom));
    } else {
        return false;
    }
    return true;
}
