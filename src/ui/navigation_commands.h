#pragma once

struct PlotState;

// Command ids of the view's navigation commands, as the menu, tool bar and accelerators
// send them.
enum NavigationCommand : int {
    kCmdFullView = 32775,     // Home
    kCmdZoomIn = 32776,       // Insert
    kCmdZoomOut = 32777,      // Delete
    kCmdZoomXIn = 32778,      // Ctrl+Insert
    kCmdZoomXOut = 32779,     // Ctrl+Delete
    kCmdZoomYTopIn = 32780,   // Shift+Insert
    kCmdZoomYTopOut = 32781,  // Shift+Delete
    kCmdZoomInButton = 32785,
    kCmdZoomOutButton = 32786,
    // Four move groups of three: plain step (0.15), little step (0.005), big step (0.5).
    kCmdMoveLeft = 32930,  // Left, Alt+Left, Ctrl+Left
    kCmdMoveRight = 32933,
    kCmdMoveUp = 32936,    // Up, Alt+Up, Ctrl+Up (and Page Up)
    kCmdMoveDown = 32940,  // Down, Alt+Down, Ctrl+Down (and Page Down)
};

// Runs a navigation command. Returns false, doing nothing, for an id that is none of them.
bool runNavigationCommand(PlotState& state, int commandId);
