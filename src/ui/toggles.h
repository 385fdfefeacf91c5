#pragma once

#include <cstdint>
#include <string>

struct PlotState;
class Dialogs;

// One-click display toggles of the tool bar and the ceiling / floor of the drawn y range.
// Each ends by asking for a repaint.

// Dot size of every live object: small -> medium -> large -> small; other codes stay.
void cycleDotSize(PlotState& state);
// Line width of every live object: thin -> thick -> fat -> thin; other codes stay.
void cycleLineWidth(PlotState& state);
// Grid lines: 0 -> 6/5; otherwise both counts grow by 2 and a count of 23 or more becomes 0.
// From the defaults: 6/5, 8/7, ... 22/21, then 0/0 (no grid, no labels), then 6/5 again.
void cycleGridLines(PlotState& state);
// Flips the size circles (drawing) and the size readout, each from its own value.
void toggleSizeCircles(PlotState& state);
// Moves the top of the data range up (raise) or down (lower) by a tenth of the data's y span
// and shows the full view. Lasts until the next load fits the extents again.
void raisePlotTop(PlotState& state);
void lowerPlotTop(PlotState& state);

// Asks for the y ceiling and floor (points above or below them are not drawn) and stores
// them on OK, and shows them in their status-bar pane.
void editCeilingFloor(Dialogs& dialogs);

// The text of the ceiling/floor pane: "Ceil 100", "Floor -5", both set "Ceil 100 Floor -5";
// "" while neither is set (each at its unset value, kNoYCeiling and kNoYFloor).
std::string ceilingFloorPaneText(std::int32_t ceiling, std::int32_t floor);
// Writes that pane from the process-wide ceiling and floor. Called after the dialog and after
// every load, so that a filter in force is never out of sight.
void showCeilingFloor();
