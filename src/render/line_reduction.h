#pragma once

#include <cstdint>

#include "model/block_summary.h"

struct ObjectPaint;
struct PlotObject;

// Drawing of long series sorted by x one pixel column at a time, with exactly the pixels of
// the point-by-point walk (walkPoints in object_draw.h) and the same firstDrawn, lastDrawn
// and penColor.
//
// Line. The walk joins each point to the one drawn before it, and skips a point on the
// pixel drawn last. Between columns it draws its own segments: from the last point of one
// column to the first point of the next. Inside a column its segments are vertical, and a
// vertical lineTo paints its start row up to the row before its end. Their union is every
// row from the column's highest point to its lowest, except the row of its last point when
// that is an extreme row which the walk first reaches in its final run of points on that
// pixel: that row is then only ever an end pixel. So each column draws the walk's segment
// into it, one vertical run of those rows, and moves to its last point, where the walk's
// segment out of it starts: two lineTo calls a column, however many points it holds. A wide
// pen draws a vertical line as the union of its dots on the rows painted (the canvas's
// rule), so the one run paints what the walk's vertical segments do together; the
// canvas draws dashes on one-pixel pens only, so a wide pen of any style is solid.
//
// Dots. Each column draws the rows its points hit: with a one-pixel pen a vertical run per
// stretch of adjacent rows, with a wider one a dot on every other row of a stretch and on
// its last (a round dot is covered by the dots one row above and below it).
//
// Both find the lowest and highest y of a stretch of points, and the ends of columns, in
// per-block summaries (below), so a full view reads individual points only where a column
// boundary cuts a block. Printed pages go the same way at the printer's resolution, with
// their wider pens.
//
// Where exactness cannot be had these return false without drawing, and the caller walks
// point by point: per-point colours, segment starts, steps, linedot markers, dashed
// one-pixel pens, sizes (their screen positions are stored by the walk for the size
// readout), data not sorted by x or holding NaN, points of the walked range cut by yCeiling
// or yFloor, dots on a canvas without a clip rectangle.

// How drawObject chooses. Automatic reduces where it is exact and where more points are to
// be walked than the plot is wide; Always reduces wherever it is exact (tests compare it with
// the walk on small series); Never always walks (the reference in tests and benchmarks).
enum class ReductionMode { Automatic, Always, Never };
void setReductionMode(ReductionMode mode);
ReductionMode reductionMode();

// Draw the object from the walk's start index by columns and set firstDrawn, lastDrawn and
// penColor as the walk would; return false, having drawn and changed nothing, where the
// reduction does not apply. Expect what drawObject sets up before the walk: the paint
// record, the object's pen, and for a line the current position at the first point.
bool drawLineByColumns(PlotObject& object, ObjectPaint& paint, std::int32_t start);
bool drawDotsByColumns(PlotObject& object, ObjectPaint& paint, std::int32_t start);

// The block summaries the drawing reads (kSummaryBlock, blockSummaryOf) are
// model/block_summary.h's, kept with the points they summarise.
