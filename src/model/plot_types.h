#pragma once

#include <cstdint>

// The x-axis data type. The codes are stored and compared as numbers.
enum XStyle : std::int32_t {
    kXTime = 50,   // times of day; world x in microseconds since midnight
    kXFloat = 51,  // decimal numbers (the default)
    kXInt = 52,    // integers
    kXDate = 53,   // calendar dates; world x in seconds since 1970 (local midnight)
};

enum ObjectType : std::int32_t {
    kLine = 0,
    kVLine = 1,
    kHLine = 2,
    kVSpike = 3,
    kHSpike = 4,
    kDots = 5,  // the default
    kBars = 6,
    kPolygon = 7,
};

enum DotSize : std::int32_t { kDotSmall = 0, kDotMedium = 1, kDotLarge = 2 };
enum LineStyle : std::int32_t { kStyleSolid = 0, kStyleDash = 1, kStyleDotDash = 2 };
enum LineWidth : std::int32_t { kWidthThin = 0, kWidthThick = 1, kWidthFat = 2 };

// Detail of a time-of-day text.
enum class TimeDetail { Seconds, Milliseconds, Microseconds };

constexpr int kMaxObjects = 500;
constexpr int kMarkCount = 44;  // '0'..'Z' are 0..42; '[' (43) is the view before a load
constexpr int kLoadMark = 43;
constexpr std::int32_t kNoColumn = -9999;  // no size or colour column
constexpr double kNotGiven = -9999.0;      // ysig not given

// World rectangle: data units (microseconds on a time axis, seconds on a date axis).
struct ViewWindow {
    double xFrom = 0, yFrom = 0, xTo = 0, yTo = 0;
};

struct ViewMark {
    std::uint8_t set = 0;
    double xFrom = 0, xTo = 0, yFrom = 0, yTo = 0;
};

struct DrawWindow {
    double xFrom = 0, xTo = 0, yFrom = 0, yTo = 0;
};

struct LoadExtents {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};
