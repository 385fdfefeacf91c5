#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// A double truncated toward zero into an int32, saturated at the type's limits (NaN gives 0):
// command values such as `xbarbase 99999999999` must not overflow the conversion.
inline std::int32_t truncToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}
