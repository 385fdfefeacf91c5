#include "input/value_parser.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "input/load_log.h"
#include "model/plot_types.h"
#include "util/text.h"

// The scanners below are on the path of every data point: they make one pass over the
// characters, allocate nothing, consult no locale and never call strlen.
//
// Integer digits accumulate in an unsigned 64-bit value, so integer parts of 2147483648 and
// more convert correctly: exactly up to INT64_MAX for parseInteger and parseDigitField, to the
// nearest double up to 2^64 - 1 for parseNumber. Smaller values come out exactly as they
// would from a 32-bit accumulator. Past 64 bits no arithmetic ever overflows:
//  - parseNumber carries on in floating point (value x 10 + digit in double), so a long
//    digit run still gives its magnitude; past DBL_MAX the result is infinity, as strtod's.
//  - parseInteger and parseDigitField saturate at INT64_MAX / INT64_MIN and still consume
//    every digit.

namespace {

static_assert(sizeof(std::time_t) >= 8, "dates need a 64-bit time_t");

// Multipliers of the fraction: exact decimal constants, a multiplication rather than a
// division by a power of ten.
constexpr double kNegativePowersOfTen[] = {1.0,  0.1,  0.01, 1e-3, 1e-4,  1e-5,
                                           1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11};
constexpr std::uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};

// The fraction of a number: at most this many characters after the '.' are examined.
constexpr int kFractionCharacters = 9;

// An accumulator up to this value can take one more digit without passing 2^64 - 1.
constexpr std::uint64_t kLastSafeAccumulator = (UINT64_MAX - 9) / 10;

// 3000-12-31 23:59:59 UTC: the last second a date may convert to.
constexpr std::time_t kLastDateSecond = 32535215999;

// The digit's value, or something above 9 when c is not '0'..'9'.
inline unsigned digitValue(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

// Every leading space and '0', in any mix (tabs are not skipped).
inline const char* skipSpacesAndZeros(const char* p) {
    while (*p == ' ' || *p == '0')
        ++p;
    return p;
}

// Takes at most one sign character; true for '-'.
inline bool takeSign(const char*& p) {
    const bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    return negative;
}

// The signed result of a magnitude, saturated to the int64 range.
inline std::int64_t signedSaturated(std::uint64_t magnitude, bool overflowed, bool negative) {
    constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (overflowed || magnitude > kMaxPositive) return INT64_MIN;
        return -static_cast<std::int64_t>(magnitude);
    }
    if (overflowed || magnitude > kMaxPositive) return INT64_MAX;
    return static_cast<std::int64_t>(magnitude);
}

}  // namespace

double parseNumber(const char* text, const char** end) {
    if (!text) {
        if (end) *end = nullptr;
        return 0.0;
    }
    const char* p = skipSpacesAndZeros(text);
    const bool negative = takeSign(p);

    std::uint64_t whole = 0;
    unsigned digit;
    while ((digit = digitValue(*p)) <= 9 && whole <= kLastSafeAccumulator) {
        whole = whole * 10 + digit;
        ++p;
    }
    double value = static_cast<double>(whole);
    // Only past 2^64: carry on in floating point.
    while ((digit = digitValue(*p)) <= 9) {
        value = value * 10.0 + digit;
        ++p;
    }

    if (*p == '.') {
        const char* fraction = p + 1;
        std::uint32_t digits = 0;  // the fraction without its trailing zeros, below 10^9
        int count = 0;             // decimal places in digits
        int pendingZeros = 0;      // zeros seen since the last non-zero digit
        int i = 0;
        for (; i < kFractionCharacters; ++i) {
            digit = digitValue(fraction[i]);
            if (digit > 9) break;
            if (digit == 0) {
                ++pendingZeros;
            } else {
                digits = digits * kPowersOfTen[pendingZeros + 1] + digit;
                count += pendingZeros + 1;
                pendingZeros = 0;
            }
        }
        // After nine fraction digits the end is the ninth itself: whatever follows is ignored
        // (and a digit at the end counts as a good end for the float check).
        p = i == kFractionCharacters ? fraction + (kFractionCharacters - 1) : fraction + i;
        value += static_cast<double>(digits) * kNegativePowersOfTen[count];
    }
    if (end) *end = p;
    return negative ? -value : value;
}

std::int64_t parseInteger(const char*& position) {
    if (!position) return 0;
    const char* p = skipSpacesAndZeros(position);
    const bool negative = takeSign(p);
    std::uint64_t magnitude = 0;
    bool overflowed = false;
    unsigned digit;
    while ((digit = digitValue(*p)) <= 9) {
        if (magnitude > kLastSafeAccumulator)
            overflowed = true;
        else
            magnitude = magnitude * 10 + digit;
        ++p;
    }
    position = p;
    return signedSaturated(magnitude, overflowed, negative);
}

std::int64_t parseDigitField(const char* text, int width) {
    if (!text) return 0;
    // The limit counts from text itself, before anything is skipped; the skip is not bounded.
    const char* p = skipSpacesAndZeros(text);
    const bool negative = takeSign(p);
    std::uint64_t magnitude = 0;
    bool overflowed = false;
    unsigned digit;
    while (p - text < width && (digit = digitValue(*p)) <= 9) {
        if (magnitude > kLastSafeAccumulator)
            overflowed = true;
        else
            magnitude = magnitude * 10 + digit;
        ++p;
    }
    return signedSaturated(magnitude, overflowed, negative);
}

std::int32_t parseFractionField(const char* text, int width) {
    if (!text) return 0;
    // Saturates at INT32_MAX, which only a width above 9 can reach.
    constexpr std::int64_t kCap = INT32_MAX;
    std::int64_t value = 0;
    int i = 0;
    for (; i < width; ++i) {
        const unsigned digit = digitValue(text[i]);
        if (digit > 9) break;
        value = value * 10 + digit;
        if (value > kCap) return INT32_MAX;
    }
    if (value == 0) return 0;
    // The places not written count as zeros.
    for (; i < width; ++i) {
        value *= 10;
        if (value > kCap) return INT32_MAX;
    }
    return static_cast<std::int32_t>(value);
}

// No text fails quietly here too, for the reason given at parseXValue.
bool parseTime(const char* text, double& microseconds, LoadLog& log) {
    if (!text) return false;
    // Fixed two-character fields at indexes 0, 3 and 6; each index is read only after every
    // character before it was found not to be the terminator.
    const bool hasColons =
        text[0] && text[1] && text[2] == ':' && text[3] && text[4] && text[5] == ':';
    if (!hasColons) {
        log.error("Invalid time entry:  %s ", text);
        return false;
    }
    // Each field is at most two characters wide (a sign included), so this cannot overflow.
    const auto hours = static_cast<std::int32_t>(parseDigitField(text, 2));
    const auto minutes = static_cast<std::int32_t>(parseDigitField(text + 3, 2));
    const auto seconds = static_cast<std::int32_t>(parseDigitField(text + 6, 2));
    microseconds = static_cast<double>(hours * 3600 + minutes * 60 + seconds) * 1000000.0;
    if (text[6] && text[7] && text[8] == '.') microseconds += parseFractionField(text + 9, 6);
    return true;
}

namespace {

// Local midnights already worked out. Days repeat in logs, and mktime, which reads the zone's
// rules, costs far more than the scan: the seconds of a day are remembered, per thread, under
// the fields as written and the TZ setting they were worked out in (a change of TZ empties
// the table). Only successful conversions are kept, so every failure still shows its message.
class DayCache {
  public:
    bool find(int month, int day, int year, double& seconds) {
        if (zoneHeld_ == 0) refreshZone();
        const Entry& e = entries_[slotOf(month, day, year)];
        if (!e.used || e.month != month || e.day != day || e.year != year) return false;
        seconds = e.seconds;
        return true;
    }
    // Between hold and release (nested), the setting is the one found at the outer hold.
    void holdZone() {
        if (zoneHeld_++ == 0) refreshZone();
    }
    void releaseZone() { --zoneHeld_; }
    void keep(int month, int day, int year, double seconds) {
        entries_[slotOf(month, day, year)] = Entry{true, month, day, year, seconds};
    }

  private:
    struct Entry {
        bool used = false;
        int month = 0, day = 0, year = 0;
        double seconds = 0;
    };
    static constexpr std::size_t kSlots = 64;

    static std::size_t slotOf(int month, int day, int year) {
        return static_cast<std::size_t>((static_cast<unsigned>(year) * 372u +
                                         static_cast<unsigned>(month) * 31u +
                                         static_cast<unsigned>(day)) %
                                        kSlots);
    }
    void refreshZone() {
        const char* tz = std::getenv("TZ");
        const bool hasZone = tz != nullptr;
        if (hasZone == hasZone_ && (!tz || zone_ == tz)) return;
        hasZone_ = hasZone;
        zone_ = tz ? tz : "";
        for (Entry& e : entries_)
            e.used = false;
    }

    Entry entries_[kSlots];
    int zoneHeld_ = 0;
    bool hasZone_ = false;
    std::string zone_;
};

thread_local DayCache tDayCache;

}  // namespace

DateZoneScope::DateZoneScope() {
    tDayCache.holdZone();
}

DateZoneScope::~DateZoneScope() {
    tDayCache.releaseZone();
}

namespace {

// Reads 1 to `maxDigits` digits at p into value and moves p past them; false when there are
// none or more.
bool takeDigits(const char*& p, int maxDigits, int& value) {
    int n = 0;
    value = 0;
    for (unsigned d; (d = digitValue(*p)) <= 9; ++p, ++n) {
        if (n == maxDigits) return false;
        value = value * 10 + static_cast<int>(d);
    }
    return n > 0;
}

// The plain form m/d/y with at most 2, 2 and 4 digits, no blanks and no signs, and anything
// after the year that is not a digit: the fields sscanf("%d/%d/%d") reads from it, without
// sscanf. Any other text takes the general path.
bool scanPlainDate(const char* p, int& month, int& day, int& year) {
    return takeDigits(p, 2, month) && *p++ == '/' && takeDigits(p, 2, day) && *p++ == '/' &&
           takeDigits(p, 4, year);
}

// One "%d" field of a date as sscanf reads it: white space, an optional sign, digits. Returns
// false when there are no digits; `fits` is false when the value does not fit an int (sscanf
// would give some other number, and the date would silently be another one).
bool scanDateField(const char*& p, int& value, bool& fits) {
    p = skipAsciiSpace(p);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (digitValue(*p) > 9) return false;
    std::int64_t magnitude = 0;
    for (unsigned digit; (digit = digitValue(*p)) <= 9; ++p) {
        if (magnitude <= std::int64_t{INT_MAX} + 1) magnitude = magnitude * 10 + digit;
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < INT_MIN || v > INT_MAX) {
        fits = false;
        return true;
    }
    value = static_cast<int>(v);
    return true;
}

// The general conversion: the fields as sscanf("%d/%d/%d") reads them, mktime for local
// time.
bool convertDate(const char* text, double& seconds, LoadLog& log) {
    int month = 0, day = 0, year = 0;
    bool fits = true;
    const char* p = text;
    const bool scanned = scanDateField(p, month, fits) && *p++ == '/' &&
                         scanDateField(p, day, fits) && *p++ == '/' && scanDateField(p, year, fits);
    if (!scanned) {
        log.error("Invalid Date arguments ( require ( mm/dd/yyyy ):  %s ", text);
        return false;
    }
    if (!fits) {
        log.error("Invalid Date range:  %s ", text);
        return false;
    }
    // Years up to 100 are already counted from 1900 ("99" is 1999, "100" is 2000).
    if (year > 100) {
        year -= 1900;
        if (year < 0) {
            log.error("Invalid Date entry: < 1900 %s ", text);
            return false;
        }
    }
    // month - 1 would overflow; such a month lies far outside the accepted years anyway.
    if (month == INT_MIN) {
        log.error("Invalid Date range:  %s ", text);
        return false;
    }
    std::tm broken{};
    broken.tm_year = year;
    broken.tm_mon = month - 1;  // mktime carries a month or day out of range forward
    broken.tm_mday = day;
    // Local midnight of the date itself, whatever the season at the moment of parsing:
    // mktime decides whether daylight saving is in force on that date.
    broken.tm_isdst = -1;
    const std::time_t t = std::mktime(&broken);
    // mktime's failure value -1 falls below the range too.
    if (t < 0 || t > kLastDateSecond) {
        log.error("Invalid Date range:  %s ", text);
        return false;
    }
    seconds = static_cast<double>(t);
    return true;
}

}  // namespace

bool parseDate(const char* text, double& seconds, LoadLog& log) {
    if (!text) return false;  // quietly, as parseXValue
    int month = 0, day = 0, year = 0;
    const bool plain = scanPlainDate(text, month, day, year);
    if (plain && tDayCache.find(month, day, year, seconds)) return true;
    if (!convertDate(text, seconds, log)) return false;
    if (plain) tDayCache.keep(month, day, year, seconds);
    return true;
}

int parseXValue(const char* text, std::int32_t xStyle, double& out, LoadLog& log) {
    out = 0.0;
    // No text (a command word without its value): fail without reading and without a
    // message. The caller that passed nothing knows what was missing and says so in its own
    // words; a box quoting an empty value would only repeat it less clearly.
    if (!text) return 0;

    switch (xStyle) {
        case kXTime:
            return parseTime(text, out, log) ? 1 : 0;
        case kXFloat: {
            const char* end = nullptr;
            out = parseNumber(text, &end);
            if (*end == '\0' || isAsciiSpace(*end) || digitValue(*end) <= 9) return 1;
            log.error("Can not convert ( %s ) as float!", text);
            return 0;
        }
        case kXInt: {
            const char* stop = text;
            const std::int64_t value = parseInteger(stop);
            out = static_cast<double>(value);
            // A non-zero value followed by anything is accepted ("12abc" is 12).
            if (*stop == '\0' || value != 0 || *stop == '.' || *stop == ' ') return 1;
            log.error("Can not convert ( %s ) as int!", stop);
            return 0;
        }
        case kXDate:
            return parseDate(text, out, log) ? 1 : 0;
        default:
            log.error(" Unknown x_style ( %d ) !", xStyle);
            return 0;
    }
}
