#pragma once

#include "ui/mark_keys.h"
#include "ui/pointer_tools.h"
#include "ui/view_history.h"
#include "ui/view_input.h"
#include "ui/wheel_zoom.h"

class ShownPlot;

// The state the view's input keeps from one event to the next: armed mark keys, the wheel's
// gathered delta, the running pointer tool (with the last mouse position) and the button
// that started it, the views to undo and redo. One per session.
struct InteractionState {
    MarkKeyState markKeys;
    WheelAccumulator wheel;
    PointerState pointer;
    MouseButton pointerButton = MouseButton::None;
    // Set when a right press cancelled the band: the context menu that the same click asks for
    // next is not opened, so cancelling a band never also opens the object menu.
    bool rightPressCancelledBand = false;
    // What the view shows, for the cross-hair and band; nullptr while there is no view (they
    // then draw nothing).
    ShownPlot* shown = nullptr;
    // Where the view last showed the plot: the pointer is mapped through it.
    ShownLayout shownLayout;
    // The views the user's changes left, for Undo and Redo; a drag pan is one step, from the
    // view at its press.
    ViewHistory viewHistory;
    ViewWindow viewAtPress;
};
