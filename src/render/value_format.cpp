#include "render/value_format.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include "util/format.h"

namespace {

// Truncation toward zero into an integer type, clamped to its range; NaN gives 0.
template <typename Int>
Int truncClamped(double v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    if (t <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    // The maximum of a 64-bit integer is not representable as a double; the comparison
    // is against the next power of two, which is.
    if (t >= std::ldexp(1.0, std::numeric_limits<Int>::digits))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

// snprintf bounded by the room, returning what actually stands in the buffer.
int VEXIL_PRINTF(3, 4) formatInto(char* buffer, std::size_t room, const char* format, ...) {
    if (room == 0) return 0;
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(buffer, room, format, args);
    va_end(args);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t kept =
        static_cast<std::size_t>(wanted) < room ? static_cast<std::size_t>(wanted) : room - 1;
    return static_cast<int>(kept);
}

// Copies a text of `length` characters, cut to the room.
int copyInto(char* buffer, std::size_t room, const char* text, std::size_t length) {
    if (room == 0) return 0;
    if (length > room - 1) length = room - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// The last second that the classic 64-bit local-time conversion accepts:
// 3000-12-31 23:59:59 UTC.
constexpr std::int64_t kLastDateSecond = 32535215999LL;

}  // namespace

int formatTime(char* buffer, std::size_t room, double value, TimeDetail detail) {
    const std::int32_t t = truncClamped<std::int32_t>(value * 0.000001);
    const std::int32_t h = t / 3600;
    const std::int32_t r = t - h * 3600;
    const std::int32_t m = r / 60;
    const std::int32_t s = r - m * 60;
    // "%.2d" gives at least two digits and puts the sign in front of them: -3 reads "-03".
    switch (detail) {
        case TimeDetail::Seconds:
            return formatInto(buffer, room, "%.2d:%.2d:%.2d", h, m, s);
        case TimeDetail::Milliseconds: {
            // Microseconds within the second, with the sign of the value; the division
            // truncates, so 999999.9 reads .999, never rounded up into the next second.
            const std::int32_t ms = truncClamped<std::int32_t>(std::fmod(value, 1000000.0)) / 1000;
            return formatInto(buffer, room, "%.2d:%.2d:%.2d.%.3d", h, m, s, ms);
        }
        case TimeDetail::Microseconds:
            break;
    }
    const std::int32_t u = truncClamped<std::int32_t>(std::fmod(value, 1000000.0));
    // Three fields of at most 11 characters each, a six-digit fraction with its sign, the
    // separators and the inserted space fit easily.
    char text[64];
    int n = std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d.%.6d", h, m, s, u);
    if (n < 3 || static_cast<std::size_t>(n) + 1 >= sizeof text)
        return copyInto(buffer, room, "", 0);
    // "12:34:56.789012" becomes "12:34:56.789 012": the last three digits move one place
    // right, the terminating zero with them.
    std::memmove(text + n - 2, text + n - 3, 4);
    text[n - 3] = ' ';
    ++n;
    return copyInto(buffer, room, text, static_cast<std::size_t>(n));
}

int formatDate(char* buffer, std::size_t room, double value) {
    static_assert(sizeof(std::time_t) >= 8, "dates need a 64-bit time_t");
    const std::int64_t t = truncClamped<std::int64_t>(value);
    if (t < 0 || t > kLastDateSecond) return copyInto(buffer, room, "", 0);
    const std::time_t when = static_cast<std::time_t>(t);
    // Called on the user-interface thread only, so the shared result of localtime is safe.
    const std::tm* local = std::localtime(&when);
    if (local == nullptr) return copyInto(buffer, room, "", 0);
    return formatInto(buffer, room, "%02d/%02d/%d", local->tm_mon + 1, local->tm_mday,
                      local->tm_year + 1900);
}

int formatXLabel(char* buffer, std::size_t room, double value, std::int32_t style,
                 TimeDetail detail) {
    switch (style) {
        case kXTime:
            return formatTime(buffer, room, value, detail);
        case kXInt:
            return formatInto(buffer, room, "%d", truncClamped<std::int32_t>(value));
        case kXDate:
            return formatDate(buffer, room, value);
        default:
            return formatInto(buffer, room, "%2.3f", value);
    }
}

int formatXReadout(char* buffer, std::size_t room, double value, std::int32_t style) {
    switch (style) {
        case kXTime:
            return formatTime(buffer, room, value, TimeDetail::Microseconds);
        case kXInt:
            return formatInto(buffer, room, "%d", truncClamped<std::int32_t>(value));
        case kXDate:
            return formatDate(buffer, room, value);
        default:
            return formatInto(buffer, room, "%3.3f", value);
    }
}

// More decimals than this say nothing more about a double, and a precision in the billions
// (`ysig 2000000000`) would keep the formatter busy for minutes on every label.
constexpr std::int32_t kMaxLabelDecimals = 40;

int formatYLabel(char* buffer, std::size_t room, double value, double step, std::int32_t decimals) {
    if (step > 99) return formatInto(buffer, room, "%.0f", value);
    if (step > 0.0099) {
        const int d = static_cast<int>(decimals > kMaxLabelDecimals ? kMaxLabelDecimals : decimals);
        return formatInto(buffer, room, "%.*f", d, value);
    }
    if (step > 0.000099) return formatInto(buffer, room, "%.4f", value);
    return formatInto(buffer, room, "%.6f", value);
}
