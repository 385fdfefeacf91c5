#include "render/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "model/plot_types.h"
#include "platform/canvas.h"
#include "util/format.h"

namespace {

// More ticks than this are never tried: no axis has that many pixels to give them.
constexpr double kMostTicks = 2000;

// The last second that the 64-bit local-time conversion accepts, as for the default style's date
// labels.
constexpr double kLastDateSecond = 32535215999.0;

constexpr double kSecond = 1e6;  // microseconds, on a time axis
constexpr double kMinute = 60 * kSecond;
constexpr double kHour = 60 * kMinute;
constexpr double kDay = 24 * kHour;

// Integers of a double beyond this lose their last digit; ticks are counted in them.
constexpr double kExactIntegers = 9.0e15;

double powerOfTen(int e) {
    // 10^-e divided into one is exact for the steps shown, where 10^e (negative e) is not.
    return e >= 0 ? std::pow(10.0, e) : 1.0 / std::pow(10.0, -e);
}

// ---- numbers ----------------------------------------------------------------------------

// A step m * 10^e.
struct RoundStep {
    int mantissa = 1;  // 1, 2 or 5
    int exponent = 0;
    double value() const { return mantissa * powerOfTen(exponent); }
};

RoundStep nextRoundStep(RoundStep s) {
    if (s.mantissa == 1) return {2, s.exponent};
    if (s.mantissa == 2) return {5, s.exponent};
    return {1, s.exponent + 1};
}

// The largest round step not above `size`.
RoundStep roundStepAtMost(double size) {
    const int e = static_cast<int>(std::floor(std::log10(size)));
    RoundStep s{1, e};
    while (nextRoundStep(s).value() <= size * (1 + 1e-9))
        s = nextRoundStep(s);
    return s;
}

std::string numberLabel(double value, int stepExponent, double largest) {
    if (value == 0) value = 0;  // no "-0"
    const int decimals = std::max(0, -stepExponent);
    if (largest < 1e9 && stepExponent >= -6) return formatString("%.*f", decimals, value);
    // Large or fine: a power of ten shared by the axis, the mantissa to the step's digit.
    const int shared = static_cast<int>(std::floor(std::log10(largest)));
    const int digits = std::max(0, shared - stepExponent);
    return formatString("%.*fe%d", digits, value / powerOfTen(shared), shared);
}

// ---- times of day -----------------------------------------------------------------------

// Decimals of a second a time step needs: 0 for whole seconds, 3 for a millisecond, 6 for a
// microsecond, up to 9.
int secondDecimals(double stepMicroseconds) {
    for (int d = 0; d < 9; ++d) {
        const double units = stepMicroseconds * powerOfTen(d - 6);
        if (std::fabs(units - std::round(units)) < 1e-6 * std::max(1.0, units)) return d;
    }
    return 9;
}

std::string timeLabel(double value, double step) {
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    const char* sign = negative ? "-" : "";
    const bool minutes = std::fmod(step, kMinute) == 0;
    const int decimals = minutes ? 0 : secondDecimals(step);
    // Counted in units of the last decimal shown, rounded: a tick at 0.1 s is not 0.0999...
    const double unit = powerOfTen(6 - decimals);  // microseconds
    const auto units = static_cast<long long>(std::llround(magnitude / unit));
    const long long perSecond = static_cast<long long>(std::llround(kSecond / unit));
    const long long seconds = units / perSecond;
    const long long fraction = units % perSecond;
    const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (minutes) return formatString("%s%02lld:%02lld", sign, h, m);
    if (decimals == 0) return formatString("%s%02lld:%02lld:%02lld", sign, h, m, s);
    return formatString("%s%02lld:%02lld:%02lld.%0*lld", sign, h, m, s, decimals, fraction);
}

// The time steps up to half a day, microseconds.
const double kTimeSteps[] = {
    1,       2,           5,           10,           20,           50,
    100,     200,         500,         1e3,          2e3,          5e3,
    1e4,     2e4,         5e4,         1e5,          2e5,          5e5,
    kSecond, 2 * kSecond, 5 * kSecond, 10 * kSecond, 15 * kSecond, 30 * kSecond,
    kMinute, 2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
    kHour,   2 * kHour,   3 * kHour,   6 * kHour,    12 * kHour,
};

std::string timeStepText(double step) {
    if (step >= kDay) return formatString("  %g days ", step / kDay);
    if (step >= kHour) return formatString("  %g hours ", step / kHour);
    if (step >= kMinute) return formatString("  %g mins ", step / kMinute);
    if (step >= kSecond) return formatString("  %g secs ", step / kSecond);
    if (step >= 1000) return formatString("  %g msecs ", step / 1000);
    return formatString("  %g usecs ", step);
}

// ---- dates ------------------------------------------------------------------------------

enum class DateUnit { Hour, Day, Week, Month, Year };

struct DateStep {
    DateUnit unit;
    int count;
};

const DateStep kDateSteps[] = {
    {DateUnit::Hour, 1},   {DateUnit::Hour, 2},   {DateUnit::Hour, 3},    {DateUnit::Hour, 6},
    {DateUnit::Hour, 12},  {DateUnit::Day, 1},    {DateUnit::Day, 2},     {DateUnit::Week, 1},
    {DateUnit::Week, 2},   {DateUnit::Month, 1},  {DateUnit::Month, 2},   {DateUnit::Month, 3},
    {DateUnit::Month, 6},  {DateUnit::Year, 1},   {DateUnit::Year, 2},    {DateUnit::Year, 5},
    {DateUnit::Year, 10},  {DateUnit::Year, 20},  {DateUnit::Year, 50},   {DateUnit::Year, 100},
    {DateUnit::Year, 200}, {DateUnit::Year, 500}, {DateUnit::Year, 1000},
};

double nominalSeconds(const DateStep& s) {
    switch (s.unit) {
        case DateUnit::Hour:
            return 3600.0 * s.count;
        case DateUnit::Day:
            return 86400.0 * s.count;
        case DateUnit::Week:
            return 7 * 86400.0 * s.count;
        case DateUnit::Month:
            return 30.436875 * 86400.0 * s.count;
        case DateUnit::Year:
            break;
    }
    return 365.2425 * 86400.0 * s.count;
}

DateUnit unitOfNominal(double seconds) {
    if (seconds < 86400) return DateUnit::Hour;
    if (seconds < 28 * 86400.0) return DateUnit::Day;
    if (seconds < 365 * 86400.0) return DateUnit::Month;
    return DateUnit::Year;
}

// Days from 1970-01-01 of a calendar date (proleptic Gregorian).
long long civilDays(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, long long& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// Seconds since 1970 of a local wall-clock time; the C library settles summer time.
double localSeconds(long long y, int month, int day, int hour) {
    std::tm t{};
    t.tm_year = static_cast<int>(y - 1900);
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t));
}

// The local calendar fields of seconds since 1970; false outside what the labels show.
bool localFields(double seconds, std::tm& out) {
    if (!(seconds >= 0 && seconds <= kLastDateSecond)) return false;
    const auto when = static_cast<std::time_t>(seconds);
    // Called on the user-interface thread only, as the default style's date labels are.
    const std::tm* local = std::localtime(&when);
    if (local == nullptr) return false;
    out = *local;
    return true;
}

std::string dateLabel(double value, DateUnit unit) {
    std::tm t{};
    if (!localFields(std::round(value), t)) return std::string();
    const int y = t.tm_year + 1900;
    switch (unit) {
        case DateUnit::Hour:
            return formatString("%04d-%02d-%02d %02d:%02d", y, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                                t.tm_min);
        case DateUnit::Day:
        case DateUnit::Week:
            return formatString("%04d-%02d-%02d", y, t.tm_mon + 1, t.tm_mday);
        case DateUnit::Month:
            return formatString("%04d-%02d", y, t.tm_mon + 1);
        case DateUnit::Year:
            break;
    }
    return formatString("%04d", y);
}

// The tick values of a calendar step within [from, to].
std::vector<double> dateTicks(double from, double to, const DateStep& step) {
    std::vector<double> values;
    std::tm first{};
    if (!localFields(std::max(from, 0.0), first)) return values;
    const double last = std::min(to, kLastDateSecond);
    long long y = first.tm_year + 1900;
    const auto keep = [&](double v) {
        if (v >= from && v <= last) values.push_back(v);
        return v <= last && values.size() < kMostTicks;
    };
    switch (step.unit) {
        case DateUnit::Hour:
        case DateUnit::Day:
        case DateUnit::Week: {
            long long day = civilDays(y, first.tm_mon + 1, first.tm_mday);
            const int spacing = step.unit == DateUnit::Week  ? 7 * step.count
                                : step.unit == DateUnit::Day ? step.count
                                                             : 1;
            // Weeks start on Mondays (1970-01-05 was one); day steps count from 1970-01-01.
            const long long origin = step.unit == DateUnit::Week ? 4 : 0;
            long long r = (day - origin) % spacing;
            if (r < 0) r += spacing;
            day -= r;
            for (;; day += spacing) {
                long long cy = 0;
                int cm = 1, cd = 1;
                civilFromDays(day, cy, cm, cd);
                if (step.unit != DateUnit::Hour) {
                    if (!keep(localSeconds(cy, cm, cd, 0))) break;
                    continue;
                }
                bool more = true;
                for (int h = 0; h < 24 && more; h += step.count)
                    more = keep(localSeconds(cy, cm, cd, h));
                if (!more) break;
            }
            break;
        }
        case DateUnit::Month: {
            int m = first.tm_mon;  // months since January of year y
            m -= m % step.count;
            for (;; m += step.count) {
                if (!keep(localSeconds(y + m / 12, m % 12 + 1, 1, 0))) break;
            }
            break;
        }
        case DateUnit::Year: {
            y -= ((y % step.count) + step.count) % step.count;
            for (;; y += step.count) {
                if (!keep(localSeconds(y, 1, 1, 0))) break;
            }
            break;
        }
    }
    return values;
}

std::string dateStepText(const DateStep& s) {
    static const char* const names[] = {"hour", "day", "week", "month", "year"};
    return formatString("  %d %s%s ", s.count, names[static_cast<int>(s.unit)],
                        s.count == 1 ? "" : "s");
}

// ---- fitting ----------------------------------------------------------------------------

struct Fit {
    double from, to;
    int pixels;
    bool vertical;
    Canvas& dc;
    int gap;         // between two labels
    int minSpacing;  // between two ticks

    // Whether labels centred on their ticks stay apart.
    bool fits(const std::vector<Tick>& ticks) const {
        const double scale = pixels / (to - from);
        double lastPos = 0;
        int lastRight = 0;  // the previous label's part right of (or above) its tick
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const Size extent = dc.textExtent(ticks[i].text);
            const int along = vertical ? extent.height : extent.width;
            const double pos = (ticks[i].value - from) * scale;
            const int half = along / 2;
            if (i > 0 && pos - lastPos < std::max(lastRight + half + gap, minSpacing)) return false;
            lastPos = pos;
            lastRight = along - half;
        }
        return true;
    }

    // Whether a step of this world size could fit at all: a cheap bound before any label is
    // made.
    bool worthTrying(double step) const {
        const double count = (to - from) / step;
        return count <= kMostTicks && count * minSpacing <= pixels + minSpacing;
    }
};

AxisTicks oneTick(double value, AxisKind kind) {
    AxisTicks result;
    if (!std::isfinite(value)) return result;
    const double size = std::max(std::fabs(value), kind == AxisKind::Date ? 86400.0 : 1.0);
    const double step = kind == AxisKind::Integer ? 1 : roundStepAtMost(size * 1e-6).value();
    if (kind == AxisKind::Date && !(value >= 0 && value <= kLastDateSecond)) return result;
    result.ticks.push_back(
        Tick{value, tickLabel(value, kind == AxisKind::Date ? 86400.0 : step, kind)});
    return result;
}

}  // namespace

AxisKind axisKindOfXStyle(std::int32_t xStyle) {
    switch (xStyle) {
        case kXTime:
            return AxisKind::Time;
        case kXInt:
            return AxisKind::Integer;
        case kXDate:
            return AxisKind::Date;
        default:
            return AxisKind::Number;
    }
}

std::string tickLabel(double value, double step, AxisKind kind) {
    switch (kind) {
        case AxisKind::Time:
            return timeLabel(value, step);
        case AxisKind::Date:
            return dateLabel(value, unitOfNominal(step));
        case AxisKind::Integer:
        case AxisKind::Number:
            break;
    }
    const RoundStep s = roundStepAtMost(step);
    return numberLabel(value, s.exponent, std::max(std::fabs(value), step));
}

AxisTicks chooseTicks(double from, double to, int pixels, AxisKind kind, bool vertical,
                      Canvas& dc) {
    if (!std::isfinite(from) || !std::isfinite(to)) return AxisTicks{};
    if (!(to > from) || pixels <= 0) return oneTick(from, kind);

    const Size digit = dc.textExtent("0");
    // Room for the eye, not only for the ink: a line and a half between labels up the side,
    // two digits between labels across.
    const int gap = std::max(4, vertical ? digit.height * 3 / 2 : 2 * digit.width);
    // However short the labels, ticks stay this far apart, so an axis is not crowded with them.
    const int minSpacing = std::max(1, vertical ? digit.height * 5 / 2 : 7 * digit.width);
    const Fit fit{from, to, pixels, vertical, dc, gap, minSpacing};
    const double span = to - from;

    AxisTicks best;
    // Tries steps from fine to coarse and keeps the first whose labels fit; failing all, the
    // coarsest with a tick.
    const auto consider = [&](double step, std::vector<Tick> ticks, std::string stepText) {
        if (ticks.empty()) return false;
        const bool ok = fit.fits(ticks);
        best = AxisTicks{std::move(ticks), step, std::move(stepText)};
        return ok;
    };

    if (kind == AxisKind::Date) {
        for (const DateStep& s : kDateSteps) {
            const double nominal = nominalSeconds(s);
            if (!fit.worthTrying(nominal)) continue;
            std::vector<Tick> ticks;
            for (double v : dateTicks(from, to, s))
                ticks.push_back(Tick{v, dateLabel(v, s.unit)});
            if (consider(nominal, std::move(ticks), dateStepText(s))) break;
        }
        return best;
    }

    // Steps as multiples k * step, k counted in integers, so no sum drifts off the round values.
    const auto ticksOf = [&](double step, auto label) {
        std::vector<Tick> ticks;
        const double first = std::ceil(from / step - 1e-9);
        const double last = std::floor(to / step + 1e-9);
        if (std::fabs(first) > kExactIntegers || std::fabs(last) > kExactIntegers) return ticks;
        for (double k = first; k <= last; ++k) {
            const double v = k == 0 ? 0.0 : k * step;
            ticks.push_back(Tick{v, label(v)});
        }
        return ticks;
    };

    if (kind == AxisKind::Time) {
        std::vector<double> steps;
        // Below a microsecond the steps go on as 1, 2 and 5 times powers of ten.
        const double finest = std::max(1e-9, span / kMostTicks);
        for (RoundStep s = roundStepAtMost(finest); s.value() < 1; s = nextRoundStep(s))
            steps.push_back(s.value());
        steps.insert(steps.end(), std::begin(kTimeSteps), std::end(kTimeSteps));
        for (RoundStep s{1, 0}; s.value() * kDay <= span * 2; s = nextRoundStep(s))
            steps.push_back(s.value() * kDay);
        for (double step : steps) {
            if (!fit.worthTrying(step)) continue;
            auto ticks = ticksOf(step, [step](double v) { return timeLabel(v, step); });
            if (consider(step, std::move(ticks), timeStepText(step))) break;
        }
        return best;
    }

    const double largest = std::max(std::fabs(from), std::fabs(to));
    RoundStep s = roundStepAtMost(std::max(span / kMostTicks, span * 1e-15));
    if (kind == AxisKind::Integer && s.value() < 1) s = RoundStep{1, 0};
    for (; s.value() <= span * 10; s = nextRoundStep(s)) {
        const double step = s.value();
        if (!fit.worthTrying(step)) continue;
        const int exponent = s.exponent;
        auto ticks = ticksOf(step, [exponent, largest](double v) {
            return numberLabel(v, exponent, std::max(largest, std::fabs(v)));
        });
        const std::string stepText = numberLabel(step, exponent, std::max(largest, step));
        if (consider(step, std::move(ticks), "  " + stepText + " ")) break;
    }
    return best;
}
