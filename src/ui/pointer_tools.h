#pragma once

#include <cstdint>
#include <string>

#include "model/geometry.h"

struct PlotState;
struct PlotObject;
class PixelInverter;

// The left-button tools over the plot: the cross-hair with its readout, the drag pan and
// the zoom band; with the button up the size readout; and the x text of the Copy command.
// Positions are client pixels of the view.

constexpr int kPointerIdle = 0;
constexpr int kPointerCrossHair = 32;
constexpr int kPointerPan = 33;
constexpr int kPointerBand = 34;

// A band this wide or less changes nothing when released.
constexpr int kSmallestBandWidth = 15;

// Where the plot was last shown on the screen, in view pixels: the pointer tools and the
// double-click map the pointer through it. The view sets it from its layout after every
// paint of the screen; nothing else writes it (a print or an export lays out its own).
struct ShownLayout {
    Rect plotRect;
    std::int32_t topMargin = 0;
};

struct PointerState {
    int pointerMode = kPointerIdle;
    // Cross-hair: column of the press, and its row plus topMargin. Pan: column and row of the
    // last pan step. Band: the press point.
    int anchorX = 0, anchorY = 0;
    Rect vLineRect, hLineRect;  // the cross-hair lines as drawn
    int minColumn = 0, maxColumn = 0, minRow = 0, maxRow = 0;
    Rect bandRect;                       // the band as drawn, edges in order
    int lastMouseX = 0, lastMouseY = 0;  // last move over the view, in any mode
    // View > Position on Hover: with no button held, a move over the plot shows the position
    // under the pointer; hoverShown while the message pane shows it.
    bool positionOnHover = false;
    bool hoverShown = false;
};

// The cross-hair text for column c and row b (b already increased by topMargin), with the
// differences from the press (anchorX, anchorY). Empty when no pointer tool runs.
// Example on a float axis, view 0..100 over 100 columns from column 0, y 0..10 over 100
// rows, one y decimal, press at column 10, now column 5, row of y 4.0 at the press and now:
// " X: 5.000  :  - 5.000    Y: 4.0  :  0.0".
std::string crossHairReadout(const PlotState& state, const ShownLayout& shown,
                             const PointerState& pointer, int c, int b);

// The position under client (x, y) in the cross-hair readout's forms, without differences:
// " X: 5.000    Y: 4.0". Empty when (x, y) lies outside the plot rectangle. Arithmetic on
// the view only: its cost does not grow with the points.
std::string positionReadout(const PlotState& state, const ShownLayout& shown, int x, int y);

// The size readout at (x, y): the size values of the points drawn within the hit box around
// it at the last paint: "" for none, "5.00" for one, "sum 12.00 :: 5.00 : 7.00" for several.
std::string sizeReadout(const PlotState& state, int x, int y);

// The hits of one object: appends " : %.2f" for each (while room allows) to `text`, adds
// their sizes to `sum`, and returns their number. The search starts by bisection among the
// points drawn at the last paint and ends at the first point more than 4 pixels right of x.
int collectSizeHits(const PlotObject& object, int x, int y, std::string& text, double& sum,
                    int room);

// The Copy text: "^" and the x readout at column lastMouseX, 9 characters at most.
std::string copyXText(const PlotState& state, const ShownLayout& shown, int lastMouseX);

// Zooms to a band from corner `press` to corner `release`: the view becomes the world
// rectangle between the two corners' columns and rows, whichever way it was dragged.
// Returns false, and changes nothing, for a band kSmallestBandWidth pixels wide or less, of
// no height, or without a plot rectangle.
bool zoomToBand(PlotState& state, const ShownLayout& shown, Point press, Point release);

// The band as drawn between two corners, edges in order, both corner pixels inside.
Rect bandBetween(Point a, Point b);

// The pointer tools' events. Lines and band are drawn on `screen` by inversion.
// A press starts the cross-hair (mode kPointerCrossHair), the pan (kPointerPan) or the band
// (kPointerBand) at client (x, y).
void startPointer(PlotState& state, const ShownLayout& shown, PointerState& pointer,
                  PixelInverter& screen, int mode, int x, int y);
// A move to client (x, y): lines follow, the view pans, the band follows, or (idle) the size
// readout is shown with size circles on, the position with Position on Hover on (where the
// size readout has nothing to show; off the plot the pane goes back to "Ready").
void movePointer(PlotState& state, const ShownLayout& shown, PointerState& pointer,
                 PixelInverter& screen, int x, int y);
// The button released at client (x, y): the lines are erased and "Ready" shown; a band is
// erased and zooms (zoomToBand from the press to (x, y)); a pan just ends.
void releasePointer(PlotState& state, const ShownLayout& shown, PointerState& pointer,
                    PixelInverter& screen, int x, int y);
// The pointer left the view: a position shown on hover gives way to "Ready".
void leavePointer(PointerState& pointer);
// Position on Hover switched on or off; off takes a position shown back to "Ready".
void setPositionOnHover(PointerState& pointer, bool on);
// Escape or the right button during a band: the band is erased, nothing changes.
// Returns true when a band was cancelled.
bool cancelBand(PointerState& pointer, PixelInverter& screen);
// Draws what the pointer tool shows once more: after the plot was painted again under a
// running cross-hair or band, so that the next erase finds them.
void redrawPointerOverlay(const PointerState& pointer, PixelInverter& screen);
