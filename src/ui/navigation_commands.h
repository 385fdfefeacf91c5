#pragma once

#include "ui/command_ids.h"

struct PlotState;

// What a navigation command does. Its command row names it (ui/commands), so the id is
// decoded once, by the table.
enum class NavigationOp : unsigned char {
    None,
    FullView,
    ZoomIn,  // both axes
    ZoomOut,
    ZoomXIn,
    ZoomXOut,
    ZoomYTopIn,  // the top of the y range only
    ZoomYTopOut,
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
};

// How far a move goes: 0.15, 0.005 or 0.5 of the width or height of the view.
enum class MoveStep : unsigned char { Plain, Little, Big };

struct Navigation {
    NavigationOp op = NavigationOp::None;
    MoveStep step = MoveStep::Plain;  // for the moves only
};

// Carries out a navigation on the view. Returns false, doing nothing, for NavigationOp::None.
bool navigate(PlotState& state, Navigation navigation);

// Runs the navigation its command row names. Returns false, doing nothing, for an id whose
// row names none.
bool runNavigationCommand(PlotState& state, int commandId);
