#pragma once

#include <cstdint>

#include "model/plot_types.h"

// The y ceiling and floor while none is set: as good as no limit.
constexpr std::int32_t kNoYCeiling = 999999999;
constexpr std::int32_t kNoYFloor = -999999999;

// The values that exist once for the whole process, outside the plot state. Their lifetimes
// span loads: only the operations named beside each field change them.
struct ProcessValues {
    double xBarBase = -99999999.0;       // `xbarbase`; copied into every object's barBase per load
    double ySigDigits = kNotGiven;       // `ysig`
    std::int32_t yLabelDecimals = 0;     // decimals of y labels, settled at the end of each load
    std::int32_t yDataDecimals = 0;      // 3 once a stored y has a fractional part
    std::int32_t readerXStyle = kXTime;  // x type with which data lines are parsed
    std::int32_t untitledCounter = 0;    // numbering of "NoName_%d"
    // While loading: running extents of the points stored since the objects were last
    // initialised. Otherwise the view last published, which the next read of an empty plot
    // or of an object added by hand starts from. Drawing never reads it: objects are drawn
    // against the view of the state they are drawn from.
    DrawWindow drawWindow = sentinelDrawWindow();
    LoadExtents lastLoadExtents;  // drawWindow as taken after each object was loaded
    std::int32_t drawSizeCircles = 0;
    std::int32_t yCeiling = kNoYCeiling;  // points above are not drawn
    std::int32_t yFloor = kNoYFloor;      // points below are not drawn

    // Drawing: the "NO Graph font found" box is shown once per process.
    std::int32_t fontWarningShown = 0;

    // Data reader: slots by which a point array grows; 5000 whenever no read is in progress.
    std::int32_t pointGrowthStep = 5000;

    static DrawWindow sentinelDrawWindow();

    // End of a load (and of the first object added by hand): the y-label decimals become the
    // integer part of `ysig` when it was given, else the data's decimals when it has any.
    void settleYLabelDecimals();
};

// The one instance. Tests may assign a fresh ProcessValues{} to start clean.
ProcessValues& processValues();
