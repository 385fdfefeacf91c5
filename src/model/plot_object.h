#pragma once

#include <cfloat>
#include <cstdint>
#include <string>

#include "model/color.h"
#include "model/geometry.h"
#include "model/plot_types.h"
#include "model/point_store.h"
#include "model/read_stop.h"

// One plotted series: the object of one `plot` command. What a drawing of it works with
// (canvas, scales, pen) is the renderer's, not kept here.
struct PlotObject {
    std::int32_t pointCapacity = 0;  // slots allocated in `points`
    std::int32_t pointCount = 0;     // slots used
    PointStore points;               // kept across re-initialisation; reused by the next load
    std::int32_t firstDrawn = 0;     // first index handled at the last paint
    std::int32_t lastDrawn = 0;      // last index handled at the last paint
    Color color = makeColor(1, 1, 1);
    std::int32_t unsortedCount = 0;  // points whose x was below the x stored before them
    std::int64_t unsortedLine = 0;   // data line of the last such point
    std::int32_t barBase = -9999999;
    std::int32_t xColumn = 1;  // 1-based; 0: the reader's line counter serves as x
    std::int32_t yColumn = 2;
    std::int32_t sizeColumn = kNoColumn;
    std::int32_t colorColumn = kNoColumn;
    double xModValue = 1.0;
    double yModValue = 1.0;
    char xModOp = 0;  // 0, '*', '/', '+', '-'
    char yModOp = 0;
    std::int32_t type = kDots;  // ObjectType code
    std::int32_t dotSize = kDotSmall;
    std::int32_t lineStyle = kStyleSolid;
    std::int32_t lineWidth = kWidthThin;
    std::int32_t square = 0;  // count of `square` words; non-zero means on
    std::int32_t visible = 1;
    std::int32_t commaCount = 0;  // commas met while this object's options were read
    std::int32_t lineDot = 0;     // count of `linedot` words
    double lastX = -DBL_MAX;      // x stored last, for the order check
    std::string title;
    // names from the data file's header line; empty when not known
    std::string xColumnName, yColumnName;
    ReadStop readStop;  // where the last read into `points` stopped; kept like the memory

    // Back to the defaults of a fresh slot; the point memory stays.
    void initialise();
    // Forgets the stored points and their order check; the point memory and every setting stay.
    void clearPoints();

    // Resizes the point memory to exactly `capacity` slots; false when memory is exhausted.
    bool resizePoints(std::int32_t capacity);

    PlotPoint point(std::int32_t i) const { return points[i]; }

    int getVisible() const { return visible; }
    void setVisible(int v) { visible = v; }
    void toggleVisible() { visible = visible == 0 ? 1 : 0; }
    void setBarBase(std::int32_t base) { barBase = base; }
};
