/*
 * Tests how the value parser turns texts into doubles by x style: floats and ints as read, times
 * as microseconds since midnight, and dates as seconds since 1970 of local midnight. It also tests
 * the lower scanners for numbers, integers, fixed-width digit fields and fraction fields,
 * including where each stops. Failures are seen through the warning boxes that the
 * LocatedMessagesTest host collects, and each box is expected to end with the file and line that
 * located() adds. Date tests set TZ through ScopedTimeZone and compare against mktime. The parser
 * remembers the days it has converted, so several tests repeat texts, change zones, or open a
 * DateZoneScope to check that a remembered answer never outlives its zone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "input/load_diagnostics.h"
#include "input/value_parser.h"
#include "located_messages.h"
#include "model/plot_types.h"

namespace {

// The fixture provides host, whose boxes collect the messages, together with loadDiagnostics() and
// located().
class ValueParserTest : public LocatedMessagesTest {
  protected:
    // Converts text and expects success, no box, and the value.
    void expectValue(const char* text, std::int32_t xStyle, double expected) {
        SCOPED_TRACE(std::string("text \"") + text + "\"");
        // The boxes are cleared first, so the emptiness check below judges only this call.
        host.boxes.clear();
        // Starting at -1 shows a call that reports success without writing out.
        double out = -1.0;
        EXPECT_EQ(parseXValue(text, xStyle, out, loadDiagnostics()), 1);
        EXPECT_EQ(out, expected);
        EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
    }

    // Converts text and expects failure with exactly one located warning box.
    void expectFailure(const char* text, std::int32_t xStyle, const std::string& message) {
        SCOPED_TRACE(std::string("text \"") + text + "\"");
        // The boxes are cleared first, so exactly one box must come from this call alone.
        host.boxes.clear();
        double out = -1.0;
        EXPECT_EQ(parseXValue(text, xStyle, out, loadDiagnostics()), 0);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_TRUE(host.boxes[0].warning);
        // located() adds the same location suffix that the file-and-line test spells out in full.
        EXPECT_EQ(host.boxes[0].text, located(message));
    }
};

// The seconds since 1970 of local midnight of a date, by the C library alone.
double localMidnight(int year, int month, int day) {
    std::tm broken{};
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    // With tm_isdst at -1, mktime decides daylight saving for that date rather than for now.
    broken.tm_isdst = -1;
    return static_cast<double>(std::mktime(&broken));
}

// Sets the time zone for the life of the scope and restores the one before.
class ScopedTimeZone {
  public:
    // The old value is copied into a string before setenv, because setenv may invalidate the
    // pointer that getenv returned. tzset then makes mktime and localtime_r use the new zone.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            hadOld_ = true;
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    // An unset TZ is restored as unset rather than as an empty value, since the two can mean
    // different zones to the C library.
    ~ScopedTimeZone() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Copies are deleted because each copy's destructor would restore TZ again, possibly out of
    // order.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    bool hadOld_ = false;
    std::string old_;
};

struct ValueCase {
    const char* text;
    double expected;
};

struct FailureCase {
    const char* text;
    const char* message;
};

TEST_F(ValueParserTest, FloatTexts) {
    // Only the first nine fraction characters count, so "1.0000000001" reads as 1.0. Empty, ".",
    // "-" and "3." are all accepted and read as zero or the integer part. Beyond 2^53, values
    // round to a double, as with 9007199254740993.
    const ValueCase cases[] = {
        {"007", 7.0},
        {"0.5", 0.5},
        {".5", 0.5},
        {"-0.5", -0.5},
        {"+0.25", 0.25},
        {"1.50", 1.5},
        {"1.000000001", 1.000000001},
        {"1.0000000001", 1.0},  // only nine fraction characters are examined
        {"1.1234567891x", 1.123456789},
        {"12 x", 12.0},  // a space ends the number
        {"12\t", 12.0},
        {"12.5\n", 12.5},
        {"  0012.25", 12.25},
        {"0 -5", -5.0},  // any mix of spaces and zeros is skipped
        {"0-5", -5.0},   // zeros are skipped before the sign
        {"", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {"3.", 3.0},
        {"2147483647", 2147483647.0},
        {"2147483648", 2147483648.0},
        {"-2147483649", -2147483649.0},
        {"-9999999999", -9999999999.0},
        {"4294967296.5", 4294967296.5},
        {"9007199254740993", 9007199254740992.0},  // rounded to the nearest double
        {"18446744073709551615", 18446744073709551615.0},
    };
    for (const ValueCase& c : cases)
        expectValue(c.text, kXFloat, c.expected);
}

TEST_F(ValueParserTest, FloatFailuresQuoteTheWholeText) {
    // An exponent, a second point, a doubled sign or a letter right after the digits all fail, and
    // the message quotes the text from its start.
    const FailureCase cases[] = {
        {"1.5e3", "Can not convert ( 1.5e3 ) as float!"},
        {"12x", "Can not convert ( 12x ) as float!"},
        {"abc", "Can not convert ( abc ) as float!"},
        {"1.5.3", "Can not convert ( 1.5.3 ) as float!"},
        {"--1", "Can not convert ( --1 ) as float!"},
    };
    for (const FailureCase& c : cases)
        expectFailure(c.text, kXFloat, c.message);
}

TEST_F(ValueParserTest, FloatFailureBoxNamesFileAndLine) {
    double out = 0;
    EXPECT_EQ(parseXValue("1.5e3", kXFloat, out, loadDiagnostics()), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "Can not convert ( 1.5e3 ) as float!\nFile: 'values.cmd'  Line 12\n");
}

TEST_F(ValueParserTest, IntTexts) {
    // Int values are truncated toward zero ("-3.7" gives -3 and "-0.5" gives 0). Trailing text
    // after at least one digit is allowed, as "12abc" shows. Values past 32 bits are kept.
    const ValueCase cases[] = {
        {"3.7", 3.0},
        {"-3.7", -3.0},
        {"0.9", 0.0},
        {"12abc", 12.0},
        {"0", 0.0},
        {"000", 0.0},
        {"", 0.0},
        {"0 ", 0.0},
        {"-0.5", 0.0},
        {"+42", 42.0},
        {"  17", 17.0},
        {"2147483647", 2147483647.0},
        {"2147483648", 2147483648.0},
        {"-9999999999", -9999999999.0},
        {"9223372036854775807", 9223372036854775807.0},
    };
    for (const ValueCase& c : cases)
        expectValue(c.text, kXInt, c.expected);
}

TEST_F(ValueParserTest, IntFailuresQuoteTheUnreadRest) {
    // The quote starts at the first character left after the skip of spaces and zeros and after
    // the sign. For example, " 00+y1" quotes "y1", while a tab is not skipped, so "\t5" is quoted
    // whole.
    const FailureCase cases[] = {
        {"abc", "Can not convert ( abc ) as int!"},
        {"0abc", "Can not convert ( abc ) as int!"},  // the quote starts after the skip
        {"-x", "Can not convert ( x ) as int!"},      // and after the sign
        {" 00+y1", "Can not convert ( y1 ) as int!"},
        {"\t5", "Can not convert ( \t5 ) as int!"},  // tabs are not skipped
    };
    for (const FailureCase& c : cases)
        expectFailure(c.text, kXInt, c.message);
}

TEST_F(ValueParserTest, TimeTexts) {
    // Worked example: 09:30:00 is 9*3600 + 30*60 = 34200 s, or 34200000000 µs. A fraction keeps at
    // most six digits, so ".1234567" adds 123456 µs, and ".5" adds 500000.
    const ValueCase cases[] = {
        {"09:30:00", 34200000000.0},
        {"09:30:00.5", 34200500000.0},
        {"09:30:00.123", 34200123000.0},
        {"09:30:00.1234567", 34200123456.0},
        {"00:00:00", 0.0},
        {"23:59:59.999999", 86399999999.0},
        {"99:99:99", (99 * 3600 + 99 * 60 + 99) * 1000000.0},  // no range check
        {"-1:00:00", -3600000000.0},                           // a sign counts
        {"09:30:00 ", 34200000000.0},
        {"09:30:00.", 34200000000.0},
    };
    for (const ValueCase& c : cases)
        expectValue(c.text, kXTime, c.expected);
}

TEST_F(ValueParserTest, TimeFailures) {
    // Hours, minutes and seconds each need two digits with colons between them. Each message
    // quotes the text between two spaces, so an empty text gives three spaces.
    const FailureCase cases[] = {
        {"9:30:00", "Invalid time entry:  9:30:00 "},
        {"09:30", "Invalid time entry:  09:30 "},
        {"12", "Invalid time entry:  12 "},
        {"", "Invalid time entry:   "},
        {"0", "Invalid time entry:  0 "},
        {"09:3", "Invalid time entry:  09:3 "},
        {"09-30-00", "Invalid time entry:  09-30-00 "},
    };
    for (const FailureCase& c : cases)
        expectFailure(c.text, kXTime, c.message);
}

TEST_F(ValueParserTest, DatesAreLocalMidnight) {
    struct DateCase {
        const char* text;
        int year, month, day;
    };
    // Out-of-range days and months carry forward as mktime normalises them: 2/30/2016 becomes
    // 3/1/2016, and month 13 of 2016 becomes January 2017. Text after the year is ignored.
    const DateCase cases[] = {
        {"12/25/2016", 2016, 12, 25},
        {"1/2/99", 1999, 1, 2},  // years up to 100 count from 1900
        {"1/2/100", 2000, 1, 2},
        {"2/30/2016", 2016, 3, 1},  // carried into the next month
        {"13/1/2016", 2017, 1, 1},  // and into the next year
        {"7/4/2021 and more", 2021, 7, 4},
        {"12/31/2999", 2999, 12, 31},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Each date is checked twice: once against mktime's value, and again by breaking the
        // result down with localtime_r to confirm midnight on the same calendar day.
        const double expected = localMidnight(c.year, c.month, c.day);
        expectValue(c.text, kXDate, expected);
        double out = 0;
        ASSERT_EQ(parseXValue(c.text, kXDate, out, loadDiagnostics()), 1);
        const std::time_t t = static_cast<std::time_t>(out);
        std::tm local{};
        ASSERT_NE(localtime_r(&t, &local), nullptr);
        EXPECT_EQ(local.tm_hour, 0);
        EXPECT_EQ(local.tm_min, 0);
        EXPECT_EQ(local.tm_sec, 0);
        EXPECT_EQ(local.tm_mday, c.day);
        EXPECT_EQ(local.tm_mon, c.month - 1);
        EXPECT_EQ(local.tm_year, c.year - 1900);
    }
}

TEST_F(ValueParserTest, DateFailures) {
    // A year of 101 is taken as written, so it fails the 1900 check, while 5 becomes 1905 and
    // fails only the 1970 range. Fields too large for an int fail the range, not the format.
    // Anything other than m/d/y fails with the format message.
    const FailureCase cases[] = {
        {"1/2/1850", "Invalid Date entry: < 1900 1/2/1850 "},
        {"1/2/101", "Invalid Date entry: < 1900 1/2/101 "},
        {"1/1/1960", "Invalid Date range:  1/1/1960 "},
        {"1/2/5", "Invalid Date range:  1/2/5 "},  // 1905
        {"1/1/3002", "Invalid Date range:  1/1/3002 "},
        {"-2147483648/1/2000", "Invalid Date range:  -2147483648/1/2000 "},
        // Regression: fields that do not fit an int were read as other numbers, so
        // 4294967297/01/2000 was taken as 01/01/2000 with no message.
        {"4294967297/01/2000", "Invalid Date range:  4294967297/01/2000 "},
        {"1/4294967297/2000", "Invalid Date range:  1/4294967297/2000 "},
        {"1/1/4294969297", "Invalid Date range:  1/1/4294969297 "},
        {"1/1/99999999999999999999", "Invalid Date range:  1/1/99999999999999999999 "},
        {"2016-12-25", "Invalid Date arguments ( require ( mm/dd/yyyy ):  2016-12-25 "},
        {"12/25", "Invalid Date arguments ( require ( mm/dd/yyyy ):  12/25 "},
        {"", "Invalid Date arguments ( require ( mm/dd/yyyy ):   "},
    };
    for (const FailureCase& c : cases)
        expectFailure(c.text, kXDate, c.message);
}

TEST_F(ValueParserTest, DateRangeEndsAtTheYear3000InUtc) {
    // In UTC, 12/31/3000 starts at 32535129600 s. The next day would start at 32535216000, which
    // is past the range, as is any time before 0.
    ScopedTimeZone utc("UTC0");
    expectValue("1/1/1970", kXDate, 0.0);
    expectValue("12/31/3000", kXDate, 32535129600.0);
    expectFailure("1/1/3001", kXDate, "Invalid Date range:  1/1/3001 ");
    expectFailure("12/31/1969", kXDate, "Invalid Date range:  12/31/1969 ");
}

// Winter and summer dates both come out at their own local midnight, whatever the season of
// the moment of parsing: daylight saving is decided for the date itself.
TEST_F(ValueParserTest, DatesInBothSeasonsAreLocalMidnight) {
    // Without the zone file the test is skipped rather than failed, since the expected seconds
    // hold only for that zone.
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
        GTEST_SKIP() << "no tzdata for Europe/Berlin";
    ScopedTimeZone berlin("Europe/Berlin");
    struct SeasonCase {
        const char* text;
        int year, month, day;
        double utcSeconds;  // local midnight, worked out independently
    };
    const SeasonCase cases[] = {
        {"1/15/2021", 2021, 1, 15, 1610665200.0},  // 2021-01-14 23:00 UTC (CET)
        {"7/15/2021", 2021, 7, 15, 1626300000.0},  // 2021-07-14 22:00 UTC (CEST)
    };
    for (const SeasonCase& c : cases) {
        SCOPED_TRACE(c.text);
        double out = 0;
        ASSERT_EQ(parseXValue(c.text, kXDate, out, loadDiagnostics()), 1);
        EXPECT_EQ(out, c.utcSeconds);
        // Both checks must hold: the independently worked seconds pin the zone offset, and mktime
        // confirms that the parser agrees with the C library.
        EXPECT_EQ(out, localMidnight(c.year, c.month, c.day));
        const std::time_t t = static_cast<std::time_t>(out);
        std::tm local{};
        ASSERT_NE(localtime_r(&t, &local), nullptr);
        EXPECT_EQ(local.tm_hour, 0);
        EXPECT_EQ(local.tm_min, 0);
        EXPECT_EQ(local.tm_sec, 0);
        EXPECT_EQ(local.tm_mday, c.day);
    }
    EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
}

// Every day from 1970 to 3000, each written twice in a row and in both the padded and the
// plain form (the repeats are answered from the remembered days), converts to exactly what
// mktime gives for local midnight, daylight changes included; days mktime puts before 1970
// fail with the range message. In two zones, one east and one west of UTC.
TEST_F(ValueParserTest, EveryDayAgreesWithMktimeInTwoZones) {
    // GTEST_SKIP inside the loop ends the whole test, so a missing second zone skips it after the
    // first zone has run.
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        if (!std::filesystem::exists(std::string("/usr/share/zoneinfo/") + zone))
            GTEST_SKIP() << "no tzdata for " << zone;
        SCOPED_TRACE(zone);
        ScopedTimeZone scoped(zone);
        host.boxes.clear();
        int rejected = 0;
        int mismatches = 0;
        // February is listed with 29 days and cut to 28 below in years that are not leap years.
        static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // The scan stops after five mismatches, which bounds the failure output for a broken
        // parser.
        for (int year = 1970; year <= 3000 && mismatches < 5; ++year) {
            const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            for (int month = 1; month <= 12; ++month) {
                const int days = month == 2 && !leap ? 28 : kDays[month - 1];
                for (int day = 1; day <= days; ++day) {
                    const double expected = localMidnight(year, month, day);
                    char padded[40];
                    char plain[40];
                    std::snprintf(padded, sizeof padded, "%02d/%02d/%04d", month, day, year);
                    std::snprintf(plain, sizeof plain, "%d/%d/%d", month, day, year);
                    // The second padded text is answered from the remembered days. The plain text
                    // names the same day with different characters, so it must agree as well.
                    for (const char* text : {padded, padded, plain}) {
                        double out = -1;
                        const int ok = parseXValue(text, kXDate, out, loadDiagnostics());
                        // A day whose local midnight mktime puts before 1970 must be rejected.
                        // Such days are counted and not compared.
                        if (expected < 0) {
                            rejected += ok == 0;
                            continue;
                        }
                        if (ok != 1 || out != expected) {
                            ADD_FAILURE() << text << ": " << out << ", mktime " << expected;
                            ++mismatches;
                        }
                    }
                }
            }
        }
        // Berlin's midnight of 1 January 1970 is 23:00 UTC the day before: out of range.
        const int expectedRejects = std::string(zone) == "Europe/Berlin" ? 3 : 0;
        EXPECT_EQ(rejected, expectedRejects);
        EXPECT_EQ(host.boxes.size(), static_cast<std::size_t>(expectedRejects));
    }
}

// A remembered day belongs to the zone it was worked out in: after a change of TZ the same
// text converts afresh (a stale answer would be off by the zones' difference).
TEST_F(ValueParserTest, RememberedDaysFollowAChangeOfZone) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin") ||
        !std::filesystem::exists("/usr/share/zoneinfo/America/New_York"))
        GTEST_SKIP() << "no tzdata";
    // Berlin comes again last, so returning to a zone after others must also give its own value.
    for (const char* zone : {"Europe/Berlin", "America/New_York", "UTC0", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        ScopedTimeZone scoped(zone);
        // The second pass of each zone is answered from the remembered days, so it must still give
        // that zone's midnight.
        for (int i = 0; i < 2; ++i)
            expectValue("7/15/2021", kXDate, localMidnight(2021, 7, 15));
    }
}

TEST_F(ValueParserTest, UnknownXStyle) {
    // The message starts with a space and names the style number as given.
    expectFailure("1", 54, " Unknown x_style ( 54 ) !");
    expectFailure("1", 49, " Unknown x_style ( 49 ) !");
}

// A command word may come without its value: no text fails quietly, for every type.
TEST_F(ValueParserTest, NoTextFailsWithoutMessage) {
    // The cast passes an undefined style to show that a null text is checked before the style.
    for (std::int32_t style : {kXTime, kXFloat, kXInt, kXDate, static_cast<XStyle>(54)}) {
        double out = 5.0;
        EXPECT_EQ(parseXValue(nullptr, style, out, loadDiagnostics()), 0);
        // out is reset to zero even on this quiet failure.
        EXPECT_EQ(out, 0.0);
    }
    EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
}

TEST_F(ValueParserTest, ParseNumberEndPositions) {
    struct EndCase {
        const char* text;
        double value;
        int end;  // index where scanning stopped
    };
    // end is the index where scanning stopped. For example, "12.5abc" stops at 4 on 'a', and "5.e"
    // stops at 2, after the point. A text with no digits gives 0 with end at 0.
    const EndCase cases[] = {
        {"12.5abc", 12.5, 4},
        {"  -0.25 ", -0.25, 7},
        {"1.1234567891", 1.123456789, 10},  // the ninth fraction character itself
        {"1.000000000", 1.0, 10},
        {"42", 42.0, 2},
        {"0000", 0.0, 4},
        {"x", 0.0, 0},
        {"5.e", 5.0, 2},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.text);
        const char* end = nullptr;
        EXPECT_EQ(parseNumber(c.text, &end), c.value);
        EXPECT_EQ(end - c.text, c.end);
        EXPECT_EQ(parseNumber(c.text), c.value);
    }
    // A non-null starting value shows that a null text writes nullptr to end, rather than leaving
    // it unchanged.
    const char* end = "untouched";
    EXPECT_EQ(parseNumber(nullptr, &end), 0.0);
    EXPECT_EQ(end, nullptr);
}

TEST_F(ValueParserTest, ParseIntegerIn64Bits) {
    // parseInteger advances the pointer it is given. It stops at a point, so "3.7" ends at 1. It
    // saturates at the int64 limits while still consuming every digit, so 20 digits end at 20.
    struct IntegerCase {
        const char* text;
        std::int64_t value;
        int end;
    };
    const IntegerCase cases[] = {
        {"3.7", 3, 1},
        {"-3.7", -3, 2},
        {"  007x", 7, 5},
        {"2147483648", 2147483648LL, 10},
        {"-9999999999", -9999999999LL, 11},
        {"9223372036854775807", INT64_MAX, 19},
        {"9223372036854775808", INT64_MAX, 19},  // saturated
        {"-9223372036854775808", INT64_MIN, 20},
        {"-9223372036854775809", INT64_MIN, 20},
        {"18446744073709551616", INT64_MAX, 20},
        {"-00000000000000000000000000001", -1, 30},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.text);
        const char* position = c.text;
        EXPECT_EQ(parseInteger(position), c.value);
        EXPECT_EQ(position - c.text, c.end);
    }
}

TEST_F(ValueParserTest, ThousandDigitTexts) {
    // A thousand digits are far past both 64 bits and DBL_MAX.
    const std::string ones(1000, '1');
    const std::string nines(1000, '9');
    const std::string big = "1" + std::string(299, '0');  // 1e299

    // Floating point carries on past 64 bits; beyond DBL_MAX it is infinity, as strtod's.
    const char* end = nullptr;
    const double huge = parseNumber(ones.c_str(), &end);
    EXPECT_TRUE(std::isinf(huge) && huge > 0);
    EXPECT_EQ(end, ones.c_str() + ones.size());
    EXPECT_NEAR(parseNumber(big.c_str()) / 1e299, 1.0, 1e-12);
    EXPECT_NEAR(parseNumber("123456789012345678901234567890.5") / 1.234567890123456789e29, 1.0,
                1e-15);
    const std::string negative = "-" + nines + ".5";
    const double negativeHuge = parseNumber(negative.c_str(), &end);
    EXPECT_TRUE(std::isinf(negativeHuge) && negativeHuge < 0);
    EXPECT_EQ(end, negative.c_str() + negative.size());

    double out = 0;
    // An infinite float is still accepted, with no box.
    EXPECT_EQ(parseXValue(nines.c_str(), kXFloat, out, loadDiagnostics()), 1);
    EXPECT_TRUE(std::isinf(out));

    // Integers saturate and consume every digit.
    const char* position = nines.c_str();
    EXPECT_EQ(parseInteger(position), INT64_MAX);
    EXPECT_EQ(position, nines.c_str() + nines.size());
    const std::string negativeNines = "-" + nines;
    position = negativeNines.c_str();
    EXPECT_EQ(parseInteger(position), INT64_MIN);
    // As an int, the same digits saturate to INT64_MAX and are stored as a double.
    EXPECT_EQ(parseXValue(nines.c_str(), kXInt, out, loadDiagnostics()), 1);
    EXPECT_EQ(out, 9223372036854775807.0);
    // A digit field saturates at INT64_MAX, and a fraction field saturates at INT32_MAX.
    EXPECT_EQ(parseDigitField(nines.c_str(), 1000), INT64_MAX);
    EXPECT_EQ(parseFractionField(nines.c_str(), 1000), INT32_MAX);
    EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
}

TEST_F(ValueParserTest, DigitFields) {
    struct FieldCase {
        const char* text;
        int width;
        std::int64_t value;
    };
    // Only the first width characters are read, sign included. So "123" with width 2 gives 12,
    // "-5:" gives -5, and "0000012" with width 2 gives 0.
    const FieldCase cases[] = {
        {"123", 2, 12},    {"09:", 2, 9}, {"-5:", 2, -5}, {"  7", 2, 0},  // the skip is unbounded
        {"0000012", 2, 0}, {"+3", 2, 3},  {"", 2, 0},     {"12345", 5, 12345},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDigitField(c.text, c.width), c.value);
    }
}

TEST_F(ValueParserTest, FractionFields) {
    struct FractionCase {
        const char* text;
        int width;
        std::int32_t value;
    };
    // The width sets the scale: the digits are padded on the right or cut to width digits. So "5"
    // with width 6 gives 500000, "123456789" gives 123456, and "05 " with width 3 gives 50.
    const FractionCase cases[] = {
        {"5", 6, 500000}, {"123", 6, 123000},  {"123456789", 6, 123456},
        {"000001", 6, 1}, {"", 6, 0},          {"x1", 6, 0},
        {"05 ", 3, 50},   {"9", 9, 900000000}, {"999999999999", 12, INT32_MAX},
        {"-5", 6, 0},  // no sign
    };
    for (const FractionCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFractionField(c.text, c.width), c.value);
    }
}

TEST_F(ValueParserTest, TimeAndDateHelpersReportAcceptance) {
    // The helpers report acceptance as a bool. A null text fails with no box, while each bad text
    // adds exactly one box, which makes two here.
    double value = 0;
    EXPECT_TRUE(parseTime("12:00:00", value, loadDiagnostics()));
    EXPECT_EQ(value, 43200000000.0);
    EXPECT_FALSE(parseTime(nullptr, value, loadDiagnostics()));
    EXPECT_FALSE(parseDate(nullptr, value, loadDiagnostics()));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(parseTime("1", value, loadDiagnostics()));
    EXPECT_FALSE(parseDate("x", value, loadDiagnostics()));
    EXPECT_EQ(host.boxes.size(), 2u);
}

}  // namespace

namespace {

// A read of a data file asks the zone once, at its start: the days it remembers then answer
// within the read, and the next read, in another zone, never gets a day of the first.
TEST_F(ValueParserTest, AZoneScopeAsksTheZoneOnceAndTheNextScopeAgain) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/America/New_York"))
        GTEST_SKIP() << "no tzdata for America/New_York";
    // The lambda converts the same date twice in one zone, with or without a DateZoneScope around
    // the pair, and requires both answers to match.
    const auto convert = [](const char* zone, bool scoped) {
        ScopedTimeZone tz(zone);
        double first = -1, again = -1;
        if (scoped) {
            DateZoneScope scope;
            EXPECT_EQ(parseXValue("01/02/2020", kXDate, first, loadDiagnostics()), 1);
            EXPECT_EQ(parseXValue("01/02/2020", kXDate, again, loadDiagnostics()), 1);
        } else {
            EXPECT_EQ(parseXValue("01/02/2020", kXDate, first, loadDiagnostics()), 1);
            EXPECT_EQ(parseXValue("01/02/2020", kXDate, again, loadDiagnostics()), 1);
        }
        EXPECT_EQ(first, again);
        return first;
    };
    const double utc = convert("UTC", true);
    // 1577923200 is midnight of 2 January 2020 in UTC. New York is five hours behind UTC in
    // January, so its midnight is 5 * 3600 s later.
    EXPECT_EQ(utc, 1577923200.0);
    EXPECT_EQ(convert("America/New_York", true), utc + 5 * 3600);
    EXPECT_EQ(convert("UTC", false), utc);
    EXPECT_EQ(convert("America/New_York", false), utc + 5 * 3600);
    // A new scope in UTC after the New York ones must not reuse a day remembered in New York.
    EXPECT_EQ(convert("UTC", true), utc);
}

}  // namespace
