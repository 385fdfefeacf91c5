#include "ui/wheel_zoom.h"

#include "ui/navigation.h"

int WheelAccumulator::add(int delta) {
    if ((delta > 0 && pending < 0) || (delta < 0 && pending > 0)) pending = 0;
    // Gathered in a wider type: a delta near INT_MAX must not overflow.
    const long long total = static_cast<long long>(pending) + delta;
    const long long notches = total / kWheelNotch;  // truncates toward zero
    pending = static_cast<int>(total - notches * kWheelNotch);
    return static_cast<int>(notches);
}

namespace {

// A wild delta (a device reporting in other units) must not turn into millions of zooms:
// ten zooms in or out already span a factor of about 6.
constexpr int kMostNotchesPerEvent = 10;

}  // namespace

void wheelZoom(PlotState& state, WheelAccumulator& wheel, int delta, bool shift, bool control) {
    const int notches = wheel.add(delta);
    const int direction = notches > 0 ? kZoomIn : kZoomOut;
    int count = notches < 0 ? -notches : notches;
    if (count > kMostNotchesPerEvent) count = kMostNotchesPerEvent;
    for (; count > 0; --count) {
        if (shift) {
            zoomYTop(state, direction);
        } else if (control) {
            zoomX(state, direction);
        } else {
            zoomX(state, direction);
            zoomY(state, direction);
        }
    }
}
