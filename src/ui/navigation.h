#pragma once

struct PlotState;

// Operations that change which piece of the world the view shows. Each one that changes the
// view ends by publishing it: the view is copied into the process-wide draw window (what
// objects are drawn against) and the host is asked to repaint.

// Copies the view into the draw window and asks for a repaint.
void publishView(PlotState& state);

// The view becomes the data extents.
void showFullView(PlotState& state);

// After a load: the view becomes the data extents; with fullView 0 the reload mark '[' is then
// restored, so the view from before a reload comes back as far as it lies inside the new data.
void setViewAfterLoad(PlotState& state, int fullView);

// Saves the view under key code k ('0'..'Z', or '[' for the reload mark); no repaint.
void storeMark(PlotState& state, int keyCode);

// Restores the mark of key code k edge by edge: an edge is taken only where it lies strictly
// inside the data extents. Nothing happens for an unset mark or a key outside '0'..'['.
void restoreMark(PlotState& state, int keyCode);
