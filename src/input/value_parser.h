#pragma once

#include <cstdint>

class LoadLog;

// Converters of value texts: single pass, no allocation, no locale ('.' is always the
// decimal separator), no exponent. Every failure of parseXValue, parseTime and parseDate
// has shown its message, located, through the log given when the call returns; they touch
// nothing else outside the call but a per-thread table of days.

// Converts one token by the x-axis data type (XStyle code) into world units: microseconds
// since midnight for a time, seconds since 1970 (local midnight) for a date, the number
// otherwise. Returns 1 when converted, 0 when not. out is set to 0 first. Given no text
// (nullptr) it fails without reading anything.
int parseXValue(const char* text, std::int32_t xStyle, double& out, LoadLog& log);

// Scans a decimal number at the start of text; *end (when given) receives where scanning
// stopped. No text: returns 0 and sets *end to nullptr.
double parseNumber(const char* text, const char** end = nullptr);

// Scans a signed integer at position and advances position past the digits.
std::int64_t parseInteger(const char*& position);

// A signed integer whose digits lie within the first `width` characters of text.
std::int64_t parseDigitField(const char* text, int width);

// A fraction of exactly `width` decimal places: with width 6, "5" gives 500000.
std::int32_t parseFractionField(const char* text, int width);

// HH:MM:SS[.ffffff] to microseconds since midnight; false (message shown) when not accepted.
bool parseTime(const char* text, double& microseconds, LoadLog& log);

// mm/dd/yyyy to seconds since 1970 of that date's local midnight; false when not accepted.
// The local midnights of recent days are remembered per thread and time-zone setting, so a
// run of lines of one day asks the zone's rules once.
bool parseDate(const char* text, double& seconds, LoadLog& log);

// While one lives (per thread), parseDate takes the time-zone setting (TZ) as it was when the
// first began, instead of asking for it at every date: for the read of a data file, during
// which the setting does not change. Asking cost a tenth of a load of dates.
class DateZoneScope {
  public:
    DateZoneScope();
    ~DateZoneScope();
    DateZoneScope(const DateZoneScope&) = delete;
    DateZoneScope& operator=(const DateZoneScope&) = delete;
};
