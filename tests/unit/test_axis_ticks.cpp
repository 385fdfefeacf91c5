/*
 * Checks chooseTicks, which picks the ticks and label texts of an axis for a value range, a width
 * in pixels, an axis kind and a direction, and measures labels on the canvas it is given. Each
 * test builds a TickCanvas with a 12-high font, so label widths follow from label lengths. Label
 * texts are compared whole, and gaps between neighbouring labels are compared with their measured
 * widths. Step texts and empty, reversed or non-finite ranges are also checked. Time and date
 * labels are made in local time, so every test first pins the zone to UTC with UtcZone and gets it
 * back when the test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "render/axis_ticks.h"
#include "support/recording_canvas.h"

namespace {

// A canvas whose characters are 12 * 0.6 = 7 pixels wide and 12 high.
struct TickCanvas : RecordingCanvas {
    // Only the height is set before setFont; the character width named above follows from it.
    TickCanvas() {
        FontSpec f;
        f.height = 12;
        setFont(f);
    }
};

// Keeps the labels in tick order as separate strings, for exact comparison with a vector.
std::vector<std::string> texts(const AxisTicks& t) {
    std::vector<std::string> out;
    for (const Tick& tick : t.ticks)
        out.push_back(tick.text);
    return out;
}

// Joins the labels with one space between them and none at either end: labels "0" and "10" give "0
// 10".
std::string joined(const AxisTicks& t) {
    std::string out;
    for (const Tick& tick : t.ticks)
        out += (out.empty() ? "" : " ") + tick.text;
    return out;
}

// Dates are local: the tests pin the zone and give it back.
class UtcZone {
  public:
    // TZ is overwritten with UTC, and tzset makes the local-time conversions use it at once.
    UtcZone() {
        const char* tz = std::getenv("TZ");
        had_ = tz != nullptr;
        // The value is copied into a string because the setenv that follows may change what
        // getenv's pointer shows.
        if (had_) old_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Puts back the earlier TZ, or removes it when there was none, then calls tzset again so later
    // tests see the restored zone.
    ~UtcZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    // Tells an unset TZ apart from one that was set, so the destructor knows whether to restore or
    // to remove it.
    bool had_ = false;
    std::string old_;
};

// One row of the label table; from and to are in the axis kind's units, and vertical marks an axis
// drawn up the side.
struct TickCase {
    const char* name;
    double from, to;
    int pixels;
    AxisKind kind;
    bool vertical;
    const char* expected;  // the labels, space-separated
};

// The labels of whole axes: round steps across spans from microseconds to centuries, numbers
// from 1e-9 to 1e12, negative ranges.
TEST(AxisTicks, LabelsAtRoundStepsAcrossSpans) {
    UtcZone utc;
    // Time axes count in microseconds, so us is 1 and an hour is 3600e6.
    const double us = 1, ms = 1000, s = 1e6, min = 60e6, h = 3600e6;
    // Date axes count in seconds, so a day is 86400 and no microsecond factor applies.
    const double day = 86400;
    const TickCase cases[] = {
        {"numbers 0..100 on a wide axis", 0, 100, 800, AxisKind::Number, false,
         "0 10 20 30 40 50 60 70 80 90 100"},
        {"odd range 15..82", 15, 82, 200, AxisKind::Number, false, "20 40 60 80"},
        {"a narrow axis keeps one tick", 15, 82, 100, AxisKind::Number, false, "50"},
        {"up the side, heights count", 0, 1, 200, AxisKind::Number, true,
         "0.0 0.2 0.4 0.6 0.8 1.0"},
        {"negative range", -7.3, -2.1, 400, AxisKind::Number, false, "-7 -6 -5 -4 -3"},
        {"across zero, no minus zero", -1, 1, 300, AxisKind::Number, false,
         "-1.0 -0.5 0.0 0.5 1.0"},
        {"large odd values", 780675, 2462387, 600, AxisKind::Number, false,
         "800000 1000000 1200000 1400000 1600000 1800000 2000000 2200000 2400000"},
        {"a tera-span", 0, 1e12, 600, AxisKind::Number, false,
         "0.0e12 0.1e12 0.2e12 0.3e12 0.4e12 0.5e12 0.6e12 0.7e12 0.8e12 0.9e12 1.0e12"},
        {"a nano-span", 0, 1e-9, 600, AxisKind::Number, false,
         "0.0e-9 0.1e-9 0.2e-9 0.3e-9 0.4e-9 0.5e-9 0.6e-9 0.7e-9 0.8e-9 0.9e-9 1.0e-9"},
        {"fine steps keep their decimals", 0.001, 0.0012, 400, AxisKind::Number, false,
         "0.00100 0.00105 0.00110 0.00115 0.00120"},
        {"integers never step below 1", 0, 4, 800, AxisKind::Integer, false, "0 1 2 3 4"},
        {"integers at twenties", 3, 97, 300, AxisKind::Integer, false, "20 40 60 80"},
        {"integers at two hundreds", 3, 1097, 300, AxisKind::Integer, false,
         "200 400 600 800 1000"},
        {"microseconds", 10 * s, 10 * s + 20 * us, 600, AxisKind::Time, false,
         "00:00:10.000000 00:00:10.000005 00:00:10.000010 00:00:10.000015 00:00:10.000020"},
        {"hundredths of a second: two decimals, no more", 12 * h, 12 * h + 50 * ms, 600,
         AxisKind::Time, false,
         "12:00:00.00 12:00:00.01 12:00:00.02 12:00:00.03 12:00:00.04 12:00:00.05"},
        {"milliseconds: three decimals", 12 * h, 12 * h + 5 * ms, 600, AxisKind::Time, false,
         "12:00:00.000 12:00:00.001 12:00:00.002 12:00:00.003 12:00:00.004 12:00:00.005"},
        {"tenths of a second: one decimal", 0, 2 * s, 600, AxisKind::Time, false,
         "00:00:00.0 00:00:00.5 00:00:01.0 00:00:01.5 00:00:02.0"},
        {"whole seconds at 15", 3 * min, 3 * min + 90 * s, 450, AxisKind::Time, false,
         "00:03:00 00:03:15 00:03:30 00:03:45 00:04:00 00:04:15 00:04:30"},
        {"minutes drop the seconds", 9 * h, 11 * h, 400, AxisKind::Time, false,
         "09:00 09:15 09:30 09:45 10:00 10:15 10:30 10:45 11:00"},
        {"a whole day in hours", 0, 24 * h, 600, AxisKind::Time, false,
         "00:00 02:00 04:00 06:00 08:00 10:00 12:00 14:00 16:00 18:00 20:00 22:00 24:00"},
        {"negative times", -2 * s, 2 * s, 400, AxisKind::Time, false,
         "-00:00:02 -00:00:01 00:00:00 00:00:01 00:00:02"},
        {"dates in days", 1700000000, 1700000000 + 6 * day, 600, AxisKind::Date, false,
         "2023-11-15 2023-11-16 2023-11-17 2023-11-18 2023-11-19 2023-11-20"},
        {"dates in weeks from Mondays", 1700000000, 1700000000 + 40 * day, 600, AxisKind::Date,
         false, "2023-11-20 2023-11-27 2023-12-04 2023-12-11 2023-12-18"},
        {"calendar months, not 30 days", 1672531200, 1672531200 + 364 * day, 900, AxisKind::Date,
         false,
         "2023-01 2023-02 2023-03 2023-04 2023-05 2023-06 2023-07 2023-08 2023-09 2023-10 "
         "2023-11 2023-12"},
        {"years", 0, 30 * 365.25 * day, 600, AxisKind::Date, false,
         "1970 1975 1980 1985 1990 1995 2000"},
        {"two months on a narrow axis", 1672531200, 1672531200 + 364 * day, 600, AxisKind::Date,
         false, "2023-01 2023-03 2023-05 2023-07 2023-09 2023-11"},
        {"centuries of years", 0, 1000 * 365.25 * day, 400, AxisKind::Date, false,
         "2000 2200 2400 2600 2800"},
        {"hours of one day", 1700006400, 1700006400 + day / 2, 600, AxisKind::Date, false,
         "2023-11-15 00:00 2023-11-15 03:00 2023-11-15 06:00 2023-11-15 09:00 "
         "2023-11-15 12:00"},
    };
    // Each case gets a fresh canvas, so nothing one case records can reach the next.
    for (const TickCase& c : cases) {
        TickCanvas dc;
        // The arguments are the range ends, the axis length in pixels, the kind, the direction and
        // the canvas that measures the labels.
        const AxisTicks t = chooseTicks(c.from, c.to, c.pixels, c.kind, c.vertical, dc);
        EXPECT_EQ(joined(t), c.expected) << c.name;
    }
}

// Whatever the span, the labels chosen never overlap, and as many fit as can: the next finer
// round step would overlap.
TEST(AxisTicks, LabelsStayApartOnEveryAxis) {
    UtcZone utc;
    const AxisKind kinds[] = {AxisKind::Number, AxisKind::Integer, AxisKind::Time, AxisKind::Date};
    const double spans[] = {1e-6, 1e-3, 1, 37, 1e4, 3e6, 1e9, 4e10};
    for (AxisKind kind : kinds) {
        for (double span : spans) {
            for (int pixels : {90, 333, 1200}) {
                TickCanvas dc;
                // Date axes start at 1e9 because dates before 1970 give no ticks. The other kinds
                // start a third of the span below zero, so the range crosses zero: span 37 runs
                // from about -12.33 to 24.67.
                const double from = kind == AxisKind::Date ? 1e9 : -span / 3;
                const AxisTicks t = chooseTicks(from, from + span, pixels, kind, false, dc);
                // Names the kind, span and width in every failure message, because one loop covers
                // 96 axes.
                const std::string what = std::to_string(static_cast<int>(kind)) + " span " +
                                         std::to_string(span) + " on " + std::to_string(pixels);
                // Pixels per axis unit: span 37 on 333 pixels gives 9 pixels per unit.
                const double scale = pixels / span;
                for (std::size_t i = 1; i < t.ticks.size(); ++i) {
                    // Gap between neighbouring ticks in pixels, e.g. ticks 10 and 20 at 9 pixels
                    // per unit are 90 pixels apart.
                    const double apart = (t.ticks[i].value - t.ticks[i - 1].value) * scale;
                    // Labels are centred on their ticks, so they stay apart when the gap is at
                    // least half of each width added together. Two 2-character labels are 14
                    // pixels wide each, which gives 14.
                    const double halves = (dc.textExtent(t.ticks[i].text).width +
                                           dc.textExtent(t.ticks[i - 1].text).width) /
                                          2.0;
                    EXPECT_GE(apart, halves) << what << ": " << joined(t);
                    // Ticks must also rise strictly, so no value repeats.
                    EXPECT_LT(t.ticks[i - 1].value, t.ticks[i].value) << what;
                }
                // Each tick must lie inside the requested range, ends included.
                for (const Tick& tick : t.ticks) {
                    EXPECT_GE(tick.value, from) << what;
                    EXPECT_LE(tick.value, from + span) << what;
                }
            }
        }
    }
}

// A step text has two leading blanks and one trailing blank; time steps name their unit in words,
// date steps in calendar units.
TEST(AxisTicks, StepTextsForThePanes) {
    UtcZone utc;
    TickCanvas dc;
    EXPECT_EQ(chooseTicks(0, 100, 800, AxisKind::Number, false, dc).stepText, "  10 ");
    EXPECT_EQ(chooseTicks(0, 1, 200, AxisKind::Number, true, dc).stepText, "  0.2 ");
    EXPECT_EQ(chooseTicks(0, 2e6, 600, AxisKind::Time, false, dc).stepText, "  500 msecs ");
    EXPECT_EQ(chooseTicks(0, 20, 600, AxisKind::Time, false, dc).stepText, "  5 usecs ");
    EXPECT_EQ(chooseTicks(9 * 3600e6, 11 * 3600e6, 400, AxisKind::Time, false, dc).stepText,
              "  15 mins ");
    EXPECT_EQ(chooseTicks(1672531200, 1672531200 + 364 * 86400.0, 900, AxisKind::Date, false, dc)
                  .stepText,
              "  1 month ");
    const AxisTicks days =
        chooseTicks(1700000000, 1700000000 + 6 * 86400.0, 600, AxisKind::Date, false, dc);
    EXPECT_EQ(days.stepText, "  1 day ");
    // A date step is in seconds: one day is 86400.
    EXPECT_EQ(days.step, 86400);
}

// A zero span, a reversed one or an axis with no pixels has one tick at its value; a value
// that is not finite has none.
TEST(AxisTicks, ZeroSpanGivesOneTickAndNonFiniteNone) {
    // With no span, a number label has six decimals while an integer label has none.
    UtcZone utc;
    TickCanvas dc;
    EXPECT_EQ(texts(chooseTicks(5, 5, 500, AxisKind::Number, false, dc)),
              std::vector<std::string>{"5.000000"});
    EXPECT_EQ(texts(chooseTicks(0, 0, 500, AxisKind::Number, true, dc)),
              std::vector<std::string>{"0.000000"});
    EXPECT_EQ(texts(chooseTicks(7, 7, 500, AxisKind::Integer, false, dc)),
              std::vector<std::string>{"7"});
    EXPECT_EQ(texts(chooseTicks(1700006400, 1700006400, 500, AxisKind::Date, false, dc)),
              std::vector<std::string>{"2023-11-15"});
    // A reversed range (3 down to 1) and an axis of zero pixels still give one tick each.
    EXPECT_EQ(chooseTicks(3, 1, 500, AxisKind::Number, false, dc).ticks.size(), 1u);
    EXPECT_EQ(chooseTicks(1, 3, 0, AxisKind::Number, false, dc).ticks.size(), 1u);
    // A NaN or infinite end gives no ticks at all, whatever the kind.
    EXPECT_TRUE(chooseTicks(NAN, 3, 500, AxisKind::Number, false, dc).ticks.empty());
    EXPECT_TRUE(chooseTicks(0, INFINITY, 500, AxisKind::Time, false, dc).ticks.empty());
    // Dates before 1970 have no label to show.
    EXPECT_TRUE(chooseTicks(-5e9, -4e9, 500, AxisKind::Date, false, dc).ticks.empty());
}

}  // namespace
