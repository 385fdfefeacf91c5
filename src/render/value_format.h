#pragma once

#include <cstddef>
#include <cstdint>

#include "model/plot_types.h"

// Text forms of world values for the axis labels, the cursor readout and the clipboard.
//
// Every function writes into the caller's buffer of `room` bytes (the terminating zero
// included) and returns the number of characters written, the zero not counted. A text
// longer than room - 1 characters is cut at room - 1 and the count of what was kept is
// returned, so the count is always the length of the text in the buffer. With room 0
// nothing is written and 0 is returned. Values use '.' as the decimal separator.
//
// Conversions to integers truncate toward zero; a value outside the range of the target
// integer is clamped to its nearest end (and NaN reads as 0), so far-out values give
// meaningless digits, never undefined behaviour.

// A time of day from microseconds since midnight: "HH:MM:SS", "HH:MM:SS.mmm" or
// "HH:MM:SS.mmm uuu". Hours are not wrapped at 24; negative values give negative fields
// ("00:00:-03" for -3000000 with Seconds).
int formatTime(char* buffer, std::size_t room, double value, TimeDetail detail);

// A calendar date "mm/dd/yyyy" in local time from seconds since 1970. Values before 1970
// or after the last second of the year 3000 give the empty text.
int formatDate(char* buffer, std::size_t room, double value);

// The text of an x-axis label for the given XStyle code.
int formatXLabel(char* buffer, std::size_t room, double value, std::int32_t style,
                 TimeDetail detail);

// The text of an x value in the cursor readout and the clipboard copy.
int formatXReadout(char* buffer, std::size_t room, double value, std::int32_t style);

// The text of a y-axis label; the number of decimals follows the size of the grid step,
// with `decimals` used for steps above 0.0099 up to 99.
int formatYLabel(char* buffer, std::size_t room, double value, double step, std::int32_t decimals);
