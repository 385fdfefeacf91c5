#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Canvas;

// The ticks of the readable style: values at round steps, as many as fit along the axis
// without their labels overlapping, and the labels' texts.
//
// Steps by kind of axis:
// - numbers: 1, 2 or 5 times a power of ten;
// - integers: the same, never below 1;
// - times of day (microseconds since midnight): 1, 2 and 5 microseconds up to 500
//   milliseconds, then 1, 2, 5, 10, 15 and 30 seconds and minutes, 1, 2, 3, 6 and 12 hours,
//   then whole days of 24 hours (1, 2, 5, 10, ...);
// - dates (seconds since 1970): 1, 2, 3, 6 and 12 hours, 1 and 2 days, 1 and 2 weeks
//   (from a Monday), 1, 2, 3 and 6 calendar months (from January), 1, 2, 5, 10, 20, 50, ...
//   years, each at local midnight of its day.
// Labels: numbers with as many decimals as the step needs ("0.25", "-1.5", "1200"), and in a
// shared power of ten ("1.5e12", "0.2e-9") when they are that large or that fine; times
// "HH:MM" for steps of whole minutes, "HH:MM:SS" for whole seconds, else with as many
// decimals of the second as the step needs ("12:00:00.25"); dates "yyyy-mm-dd HH:MM" for
// hour steps, "yyyy-mm-dd" for days and weeks, "yyyy-mm" for months, "yyyy" for years.

enum class AxisKind { Number, Integer, Time, Date };

// The kind of the x axis for an XStyle code (anything unknown reads as numbers).
AxisKind axisKindOfXStyle(std::int32_t xStyle);

struct Tick {
    double value = 0;  // world units
    std::string text;
};

struct AxisTicks {
    std::vector<Tick> ticks;  // ascending, every one within [from, to]
    double step = 0;          // world units; a calendar step counts as its nominal length
    std::string stepText;     // for the step pane: "  0.5 ", "  15 secs ", "  1 month "
};

// Chooses the ticks of an axis from `from` to `to` (world units, from < to) drawn over
// `pixels` pixels: the finest round step whose labels, measured in the canvas's current font
// and centred on their ticks, leave a gap between neighbours (two digits' width across, a line
// and a half up the side), and ticks at least seven digits' width (two and a half lines) apart.
// `vertical`: the labels stack up the axis (the y axis), so their heights count; else their widths.
// A span of zero (or from > to, or no pixels) gives one tick at `from`, labelled as finely as a
// step of a millionth of its size needs; a value that is not finite gives none. Dates outside
// 1970..3000 get no ticks.
AxisTicks chooseTicks(double from, double to, int pixels, AxisKind kind, bool vertical, Canvas& dc);

// The label of `value` for a step of `step` world units on an axis of `kind` (for the readout
// of a single value: the zero span above).
std::string tickLabel(double value, double step, AxisKind kind);
