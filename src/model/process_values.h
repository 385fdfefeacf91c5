#pragma once

#include <cstdint>

#include "model/plot_types.h"

// The y ceiling and floor while none is set: as good as no limit.
constexpr std::int32_t kNoYCeiling = 999999999;
constexpr std::int32_t kNoYFloor = -999999999;

// The values that exist once for the whole process, outside the plot state. Their lifetimes
// span loads: only the operations named beside each field change them. The reader's scratch
// is not here: each load has its own (model/read_scratch.h).
struct ProcessValues {
    double xBarBase = -99999999.0;    // `xbarbase`; copied into every object's barBase per load
    double ySigDigits = kNotGiven;    // `ysig`
    std::int32_t yLabelDecimals = 0;  // decimals of y labels, settled at the end of each load
    // 3 once a y stored by any load or Add Object had a fractional part; never cleared, so a
    // fraction typed into an object added by hand still gives the next load's labels their
    // decimals (settleYLabelDecimals).
    std::int32_t yDataDecimals = 0;
    // The running extents as taken after each object was loaded; drawing reads the x minimum
    // (where a search for the first point in view starts) until the next load.
    LoadExtents lastLoadExtents;
    std::int32_t drawSizeCircles = 0;
    std::int32_t yCeiling = kNoYCeiling;  // points above are not drawn
    std::int32_t yFloor = kNoYFloor;      // points below are not drawn

    // Drawing: the "NO Graph font found" box is shown once per process.
    std::int32_t fontWarningShown = 0;

    // Notes the running decimals of a load or an Add Object (ReadScratch::yDataDecimals).
    void noteDataDecimals(std::int32_t decimals) {
        if (decimals != 0) yDataDecimals = decimals;
    }

    // End of a load (and of the first object added by hand): the y-label decimals become the
    // integer part of `ysig` when it was given, else the data's decimals when it has any.
    void settleYLabelDecimals();
};

// The one instance. Tests may assign a fresh ProcessValues{} to start clean.
ProcessValues& processValues();
