#pragma once

#include <cfloat>
#include <cstdint>

#include "model/plot_types.h"

// Slots by which a point array grows while no read has sized it from its file.
constexpr std::int32_t kDefaultGrowthStep = 5000;

// Extents that any point widens: each minimum above each maximum.
inline DrawWindow sentinelDrawWindow() {
    return {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
}

// What the data reader keeps between lines and between the objects of one load. Each load
// has its own (cmdfile/load_run.h), handed down to the reader; the plot keeps what the last
// load left (PlotState::reading), which the next load starts from and Add Object reads with.
struct ReadScratch {
    std::int32_t xStyle = kXTime;      // x type with which data lines are parsed
    std::int32_t untitledCounter = 0;  // numbering of "NoName_%d"
    std::int32_t yDataDecimals = 0;    // 3 once a y stored by this scratch had a fractional part
    std::int32_t growthStep = kDefaultGrowthStep;  // slots by which a point array grows
    // The running extents of the points stored since the objects were last initialised; between
    // loads, the view last published, which the next read of an empty plot or of an object
    // added by hand starts from.
    DrawWindow extents = sentinelDrawWindow();
    // Set when a data section of the command file read in pieces ended by its fourth failure
    // far short of the bytes its pieces counted: the load's later sections are read line by
    // line, so that a file of many such sections is not counted again for each.
    // Each read of a command file starts with it clear.
    bool sectionsLineByLine = false;
};
