#pragma once

#include <vector>

#include "model/geometry.h"

// What is drawn over the shown plot without painting it again: the two cross-hair lines
// and the outline of the zoom band. Both are drawn by inverting pixels, so drawing the same
// thing a second time erases it and leaves the pixels exactly as they were.

// Inverts the pixels of a rectangle of what is shown (clipped to it).
class PixelInverter {
  public:
    virtual ~PixelInverter() = default;
    virtual void invertRect(const Rect& r) = 0;
};

// The plot as the view shows it: its pixels, and whether a repaint of the plot is pending
// (lines drawn over a picture about to change would be drawn over the wrong one).
class ShownPlot : public PixelInverter {
  public:
    virtual bool repaintPending() const = 0;
};

// Inverts the two cross-hair lines. The lines cross at one pixel, which is inverted once.
void invertCrossHair(PixelInverter& out, const Rect& vLine, const Rect& hLine);

// The one-pixel outline of a band as rectangles that share no pixel, so that inverting them
// all inverts every outline pixel exactly once. Empty for an empty band.
std::vector<Rect> bandOutline(const Rect& band);

// Inverts the outline of a band.
void invertBand(PixelInverter& out, const Rect& band);
