#pragma once

#include "cmdfile/load_outcome.h"
#include "model/geometry.h"

struct PlotState;

// Operations that change which piece of the world the view shows. Each one that changes the
// view ends by publishing it: the host is asked to repaint, and the paint draws the objects
// against the state's view.

// Zoom directions and the one zoom factor of every key, button and wheel notch.
constexpr int kZoomIn = -1;
constexpr int kZoomOut = 1;
constexpr double kZoomFactor = 0.1;

// Asks for a repaint of the view. The view is also left as the running extents that the next
// data read of an empty plot or of an object added by hand starts from, as it always was;
// drawing does not read them.
void publishView(PlotState& state);

// Moves both x edges by factor x the width: in (kZoomIn) narrows the range to 80 % about
// its centre with the factor 0.1, out widens it to 120 %, clamped to the data extents. A
// range of width 0 steps by 1 world unit. Zooming in on a range already below 0.0005 does
// nothing at all (no publish).
void zoomX(PlotState& state, int direction, double factor = kZoomFactor);
// The same on the y edges.
void zoomY(PlotState& state, int direction, double factor = kZoomFactor);
// Moves only yTo by factor x the height (no lower limit on the height); yFrom stays.
void zoomYTop(PlotState& state, int direction, double factor = kZoomFactor);

// Slides the view by a signed world distance, the width kept, stopping at the data extents.
// Publishes also when nothing moved. A view already beyond the extent on the side it moves
// towards (after a centring) slides back by the overhang.
void panX(PlotState& state, double distance);
void panY(PlotState& state, double distance);

// Centres the view, its size kept, on the world point under client pixel (column, row) of
// `plot`, the last paint's plot rectangle. Only the lower edges are clamped to the data
// extents, so xTo and yTo may end beyond them. Nothing happens while `plot` is empty.
void centreAt(PlotState& state, const Rect& plot, int column, int row);

// The view becomes the data extents.
void showFullView(PlotState& state);

// After a load: the view becomes the data extents; with KeepAsFarAsDataAllow the reload mark '[' is
// then restored, so the view from before a reload comes back as far as it lies inside the new data.
void setViewAfterLoad(PlotState& state, ViewAfterLoad view);

// Saves the view under key code k ('0'..'Z', or '[' for the reload mark); no repaint.
void storeMark(PlotState& state, int keyCode);

// Restores the mark of key code k edge by edge: an edge is taken only where it lies strictly
// inside the data extents. Nothing happens for an unset mark or a key outside '0'..'['.
void restoreMark(PlotState& state, int keyCode);
