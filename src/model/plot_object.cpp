/*
 * Resets a plotted series to its default settings and forgets its stored points, or resizes its
 * point memory; initialise ends with clearPoints, and both leave the point memory allocated.
 */
#include "model/plot_object.h"

void PlotObject::initialise() {
    color = makeColor(1, 1, 1);
    type = kDots;
    dotSize = kDotSmall;
    lineStyle = kStyleSolid;
    lineWidth = kWidthThin;
    square = 0;
    visible = 1;
    lineDot = 0;
    xColumn = 1;
    yColumn = 2;
    xModValue = 1.0;
    yModValue = 1.0;
    xModOp = 0;
    yModOp = 0;
    sizeColumn = kNoColumn;
    colorColumn = kNoColumn;
    title.clear();
    xColumnName.clear();
    yColumnName.clear();
    clearPoints();
}

void PlotObject::clearPoints() {
    lastX = -DBL_MAX;
    pointCount = 0;
    firstDrawn = 0;
    lastDrawn = 0;
    unsortedCount = 0;
    unsortedLine = 0;
}

bool PlotObject::resizePoints(std::int32_t capacity) {
    // On failure, pointCapacity and pointCount stay as they were.
    if (!points.resize(capacity)) return false;
    pointCapacity = capacity;
    // Shrinking clamps the count: 500 points into 300 slots keeps 300.
    if (pointCount > capacity) pointCount = capacity;
    return true;
}
