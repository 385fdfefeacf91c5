#pragma once

struct PlotState;

// One notch of a mouse wheel, in the toolkit's eighths of a degree.
constexpr int kWheelNotch = 120;

// Turns wheel deltas into zoom steps. A mouse reports whole notches; a touchpad reports
// many small deltas, which add up here until a notch's worth has come, so both zoom once
// per notch. A turn in the other direction drops what had been gathered the other way.
struct WheelAccumulator {
    int pending = 0;  // gathered delta, |pending| < kWheelNotch between calls

    // Adds a delta (> 0: away from the user) and returns the signed number of whole notches
    // now complete, taking them out of what is gathered.
    int add(int delta);
};

// One wheel event: away from the user zooms in, towards zooms out, once per complete notch.
// At most ten zooms come of one event. With Shift only the top of the y range moves; else with Ctrl
// only x; else x then y.
void wheelZoom(PlotState& state, WheelAccumulator& wheel, int delta, bool shift, bool control);
