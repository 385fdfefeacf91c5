#pragma once

class CChildView;

// The keys of the view's navigation commands (zoom, full view, moves) and of Copy, as
// actions of the view, active while its window is.
void addNavigationActions(CChildView& view);
