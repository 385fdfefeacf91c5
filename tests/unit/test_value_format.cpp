/*
 * Checks the value formatters (times in microseconds, x labels and readouts by x style, y labels
 * by grid step, and dates) by writing into '#'-filled buffers and comparing both the
 * zero-terminated text and the returned count. Each case wraps one formatter call in a Formatter
 * lambda, so rows calling different functions run through one loop. The room test passes a length
 * smaller than the buffer and then checks that every byte from that length on still holds '#', so
 * a write past the room shows up. Dates are built with mktime at local midnight, the same way the
 * parser stores them, so the expected texts hold in any zone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include "render/value_format.h"

namespace {

using Formatter = std::function<int(char*, std::size_t)>;

// One table row: name labels a failing row, and expected gives both the text and, through strlen,
// the count the formatter must return.
struct FormatCase {
    const char* name;
    Formatter format;
    const char* expected;
};

// The '#' fill makes any byte the formatter skips before its terminator show up in the compared
// text. The count comes back through the pointer so that the text can be the return value.
std::string run(const Formatter& f, int* count) {
    char buffer[128];
    std::memset(buffer, '#', sizeof buffer);
    *count = f(buffer, sizeof buffer);
    return std::string(buffer);
}

// The lambdas capture their arguments by value, so each row keeps its own inputs after the helper
// returns.
Formatter time(double v, TimeDetail d) {
    return [=](char* b, std::size_t n) { return formatTime(b, n, v, d); };
}
// The time detail only matters for kXTime; the other styles ignore it, so Seconds is the default.
Formatter xLabel(double v, std::int32_t style, TimeDetail d = TimeDetail::Seconds) {
    return [=](char* b, std::size_t n) { return formatXLabel(b, n, v, style, d); };
}
Formatter xReadout(double v, std::int32_t style) {
    return [=](char* b, std::size_t n) { return formatXReadout(b, n, v, style); };
}
// The step picks the format band, as the y rows show: a step over 99 prints no decimals, and steps
// of 0.0099 and below print more digits than decimals asks for.
Formatter yLabel(double v, double step, std::int32_t decimals) {
    return [=](char* b, std::size_t n) { return formatYLabel(b, n, v, step, decimals); };
}

// Times are counted in microseconds, so for example 3 * kSecond is 3000000, which formats as
// "00:00:-03".
constexpr double kSecond = 1000000.0;  // microseconds

TEST(ValueFormat, TextsAndCounts) {
    // Worked example: 45296789012 µs is 45296 s and 789012 µs, and 45296 s is 12 h 34 min 56 s.
    // The clamped row equals 2147483647 s: 596523 h leaves 847 s, which is 14 min 07 s.
    const FormatCase cases[] = {
        {"micro", time(45296789012, TimeDetail::Microseconds), "12:34:56.789 012"},
        {"milli", time(45296789012, TimeDetail::Milliseconds), "12:34:56.789"},
        {"seconds", time(45296789012, TimeDetail::Seconds), "12:34:56"},
        {"zero milli", time(0, TimeDetail::Milliseconds), "00:00:00.000"},
        {"zero micro", time(0, TimeDetail::Microseconds), "00:00:00.000 000"},
        {"negative keeps its sign", time(-3 * kSecond, TimeDetail::Seconds), "00:00:-03"},
        {"25 hours", time(90000 * kSecond, TimeDetail::Seconds), "25:00:00"},
        {"100 hours", time(360000 * kSecond, TimeDetail::Seconds), "100:00:00"},
        {"fraction dropped", time(999999.9, TimeDetail::Milliseconds), "00:00:00.999"},
        {"fraction dropped micro", time(999999.9, TimeDetail::Microseconds), "00:00:00.999 999"},
        {"far-out time clamps", time(1e300, TimeDetail::Seconds), "596523:14:07"},
        {"nan time", time(std::nan(""), TimeDetail::Milliseconds), "00:00:00.000"},

        {"label float", xLabel(2.5, kXFloat), "2.500"},
        {"label int", xLabel(2.9, kXInt), "2"},
        {"label int negative", xLabel(-2.9, kXInt), "-2"},
        {"label int clamps high", xLabel(1e300, kXInt), "2147483647"},
        {"label int clamps low", xLabel(-1e300, kXInt), "-2147483648"},
        {"label int nan", xLabel(std::nan(""), kXInt), "0"},
        {"label unknown style", xLabel(2.5, 7), "2.500"},
        {"label time milli", xLabel(1.25 * kSecond, kXTime, TimeDetail::Milliseconds),
         "00:00:01.250"},
        {"label time seconds", xLabel(1.25 * kSecond, kXTime, TimeDetail::Seconds), "00:00:01"},
        // Labels on a grid step below a millisecond.
        {"label time micro", xLabel(1.25 * kSecond + 7, kXTime, TimeDetail::Microseconds),
         "00:00:01.250 007"},
        {"label date before 1970", xLabel(-1, kXDate), ""},

        {"readout float", xReadout(2.5, kXFloat), "2.500"},
        {"readout int", xReadout(-2.9, kXInt), "-2"},
        {"readout time", xReadout(45296789012, kXTime), "12:34:56.789 012"},
        {"readout unknown style", xReadout(12345.6789, 0), "12345.679"},

        {"y step over 99", yLabel(150, 100, 3), "150"},
        {"y middle", yLabel(1.5, 0.5, 3), "1.500"},
        {"y middle rounds", yLabel(1.6, 0.5, 0), "2"},
        {"y step 99 is middle", yLabel(1.5, 99, 1), "1.5"},
        {"y step 0.0099 is fine", yLabel(0.0012, 0.0099, 1), "0.0012"},
        {"y fine", yLabel(0.0012, 0.001, 3), "0.0012"},
        {"y step 0.000099 is finest", yLabel(0.00001, 0.000099, 3), "0.000010"},
        {"y finest", yLabel(0.00001, 0.00005, 3), "0.000010"},
        // Regression: a precision in the billions kept the formatter busy for minutes.
        {"y decimals bounded", yLabel(1.5, 0.5, 2000000000),
         "1.5000000000000000000000000000000000000000"},
    };
    for (const FormatCase& c : cases) {
        // The count starts at -1, so a formatter that never returns a length cannot pass for an
        // empty text.
        int count = -1;
        const std::string text = run(c.format, &count);
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_EQ(count, static_cast<int>(std::strlen(c.expected))) << c.name;
    }
}

// Local midnight of a calendar day, as the date parser stores it.
double localMidnight(int year, int month, int day) {
    // With tm_isdst at -1, mktime decides daylight saving for the day itself. The zeroed hour,
    // minute and second fields make the result that day's local midnight in seconds since 1970.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

TEST(ValueFormat, DatesInLocalTime) {
    struct DateCase {
        double value;
        const char* expected;
    };
    // A fraction of a second or the day's last second stays on the same date. Values before 1970,
    // or past the end of the year 3000, give an empty text and a count of zero.
    const DateCase cases[] = {
        {localMidnight(2024, 3, 5), "03/05/2024"},
        {localMidnight(2024, 3, 5) + 0.9, "03/05/2024"},
        {localMidnight(2024, 12, 31) + 86399, "12/31/2024"},
        {localMidnight(1999, 1, 1), "01/01/1999"},
        {localMidnight(2999, 6, 30), "06/30/2999"},
        {-1, ""},
        {-1e300, ""},
        {32535216000.0, ""},  // one second past the end of the year 3000 (UTC)
        {1e300, ""},
    };
    for (const DateCase& c : cases) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        const int count = formatDate(buffer, sizeof buffer, c.value);
        EXPECT_STREQ(buffer, c.expected) << c.value;
        EXPECT_EQ(count, static_cast<int>(std::strlen(c.expected))) << c.value;
    }
    // The last accepted second gives a date (the 31st of December 3000 or, east of
    // Greenwich, the 1st of January 3001).
    char buffer[64];
    // This value is exactly 86400 s after midnight of 31 December 3000 UTC, minus one second, so
    // it is still inside the range.
    EXPECT_GT(formatDate(buffer, sizeof buffer, 32535215999.0), 0);
    // Both the label and the readout route kXDate to the same mm/dd/yyyy text of 10 characters.
    EXPECT_EQ(
        formatXLabel(buffer, sizeof buffer, localMidnight(2024, 3, 5), kXDate, TimeDetail::Seconds),
        10);
    EXPECT_STREQ(buffer, "03/05/2024");
    EXPECT_EQ(formatXReadout(buffer, sizeof buffer, localMidnight(2024, 3, 5), kXDate), 10);
    EXPECT_STREQ(buffer, "03/05/2024");
}

// Texts longer than the room are cut at room - 1 characters; nothing is written past the
// room, and the count is the length of what was kept.
TEST(ValueFormat, NeverWritesPastTheRoom) {
    char full[512];
    // "%.0f" of 1e308 prints more than 300 digits. Every expected cut below is a prefix of this
    // text, plus a '-' for the negative row.
    std::snprintf(full, sizeof full, "%.0f", 1e308);
    ASSERT_GT(std::strlen(full), 300u);

    struct RoomCase {
        const char* name;
        Formatter format;
        std::size_t room;
        std::string expected;
    };
    // With room r, the kept text is r - 1 characters. For example, room 13 keeps "12:34:56.789",
    // room 14 also keeps the space, and room 17 fits all 16 characters plus the terminator.
    const RoomCase cases[] = {
        {"huge y", yLabel(1e308, 1000, 0), 32, std::string(full, 31)},
        {"huge y middle", yLabel(-1e308, 1, 2), 16, std::string("-") + std::string(full, 14)},
        {"huge float label", xLabel(1e308, kXFloat), 8, std::string(full, 7)},
        {"huge float readout", xReadout(1e308, kXFloat), 20, std::string(full, 19)},
        {"micro before space", time(45296789012, TimeDetail::Microseconds), 13, "12:34:56.789"},
        {"micro with space", time(45296789012, TimeDetail::Microseconds), 14, "12:34:56.789 "},
        {"micro exact room", time(45296789012, TimeDetail::Microseconds), 17, "12:34:56.789 012"},
        {"seconds cut", time(45296789012, TimeDetail::Seconds), 3, "12"},
        {"date cut", xLabel(localMidnight(2024, 3, 5), kXDate), 6, "03/05"},
        {"room one", yLabel(150, 100, 3), 1, ""},
    };
    for (const RoomCase& c : cases) {
        char buffer[400];
        std::memset(buffer, '#', sizeof buffer);
        const int count = c.format(buffer, c.room);
        EXPECT_EQ(std::string(buffer), c.expected) << c.name;
        EXPECT_EQ(count, static_cast<int>(c.expected.size())) << c.name;
        // Scanning from room to the end of the buffer shows that nothing was written past the
        // room, not even the terminator.
        for (std::size_t i = c.room; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], '#') << c.name << " wrote at " << i;
    }

    // No room: nothing is written, not even the terminating zero.
    char guard = '#';
    // A single char with room 0 stays '#', so a zero room means no write at all.
    EXPECT_EQ(formatYLabel(&guard, 0, 1e308, 1000, 0), 0);
    EXPECT_EQ(formatTime(&guard, 0, 0, TimeDetail::Microseconds), 0);
    EXPECT_EQ(formatDate(&guard, 0, 0), 0);
    EXPECT_EQ(guard, '#');
    // A null buffer with room 0 returns 0, so the room is checked before the buffer is touched.
    EXPECT_EQ(formatXLabel(nullptr, 0, 2.5, kXFloat, TimeDetail::Seconds), 0);
}

}  // namespace
