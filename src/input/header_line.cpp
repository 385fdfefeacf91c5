/*
 * Decides whether a data file's first data line is a header naming its columns, and reads column
 * names from it. tokensOf splits a line at data delimiters, removing double quotes, and
 * convertsAsValue tells whether a token reads as a value. judgeFirstDataLine walks the whole lines
 * of a byte block, passing over comment and blank lines, and holds the first data line without a
 * value until the next data line decides. columnNamesOf looks up 1-based column numbers among
 * those same tokens.
 */
#include "input/header_line.h"

#include <cstring>

#include "input/data_line.h"
#include "input/value_parser.h"
#include "util/text.h"

namespace {

// The tokens of the line: quoted ones without their quotes.
std::vector<std::string> tokensOf(const char* p) {
    std::vector<std::string> tokens;
    for (;;) {
        while (isDataDelimiter(*p))
            ++p;
        if (*p == '\0') break;
        std::string token;
        if (*p == '"') {
            // A quote with no closing quote runs to the end of the line; text right after a
            // closing quote is joined, so "x y"z gives the token x yz.
            ++p;
            while (*p != '\0' && *p != '"')
                token += *p++;
            if (*p == '"') ++p;
            // Whatever sticks to the closing quote belongs to the name too.
            while (*p != '\0' && !isDataDelimiter(*p))
                token += *p++;
        } else {
            while (*p != '\0' && !isDataDelimiter(*p))
                token += *p++;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

bool convertsAsValue(const std::string& token) {
    if (token.empty()) return false;
    const char* end = nullptr;
    const double value = parseNumber(token.c_str(), &end);
    // A zero result counts only when parsing stopped at the token's end, a blank or a digit.
    if (value != 0) return true;
    return end && (*end == '\0' || isAsciiSpace(*end) || isAsciiDigit(*end));
}

}  // namespace

bool hasValueToken(const char* line) {
    for (const std::string& token : tokensOf(line))
        if (convertsAsValue(token)) return true;
    return false;
}

std::vector<std::string> headerNames(const char* line) {
    return tokensOf(line);
}

FirstDataLine judgeFirstDataLine(const char* data, std::size_t size) {
    FirstDataLine found;
    std::int64_t lineNumber = 0;
    for (std::size_t at = 0; at < size;) {
        const auto* lf = static_cast<const char*>(std::memchr(data + at, '\n', size - at));
        // A last line with no line feed is never judged, so the result rests on whole lines only.
        if (!lf) break;
        const char* stop = lf > data + at && lf[-1] == '\r' ? lf - 1 : lf;
        const std::string line(data + at, stop);
        at = static_cast<std::size_t>(lf - data) + 1;
        ++lineNumber;
        const char* p = skipAsciiSpace(line.c_str());
        const LineKind kind = kindOfDataLine(p);
        if (kind == LineKind::Comment || kind == LineKind::Blank) continue;
        found.dataLineSeen = true;
        if (found.text.empty()) {
            // A value or an end line ahead of any header means no header.
            if (kind == LineKind::End || hasValueToken(p)) {
                found.kind = FirstDataLine::Kind::NoHeader;
                return found;
            }
            found.text = p;
            found.end = at;
            found.lines = lineNumber;
            continue;
        }
        // Only a data line with a value makes it a header; an end line or a second valueless line
        // leaves it Undecided.
        if (kind == LineKind::Data && hasValueToken(p)) found.kind = FirstDataLine::Kind::Header;
        return found;
    }
    return found;
}

void columnNamesOf(const std::string& header, std::int32_t xColumn, std::int32_t yColumn,
                   std::string& xName, std::string& yName) {
    const std::vector<std::string> names = headerNames(header.c_str());
    // Column 0 or one past the names gives an empty name: with names t and v, column 2 is v and
    // column 3 is empty.
    const auto nameOf = [&names](std::int32_t column) {
        return column >= 1 && static_cast<std::size_t>(column) <= names.size()
                   ? names[static_cast<std::size_t>(column) - 1]
                   : std::string();
    };
    xName = nameOf(xColumn);
    yName = nameOf(yColumn);
}
