#pragma once

struct PlotState;
class CUserMenu;

// Fills the context menu of the plot view: the live objects as owner-drawn entries (the first
// ones directly, the rest in submenus of 35 labelled "first -> last"), a separator, then
// "Hide All Objects", "Show All Objects", "Full Select List..." and "Add Object...". Each
// entry carries its command id. The objects must outlive the menu.
void fillObjectMenu(CUserMenu& menu, const PlotState& state);
