#include "input/header_line.h"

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
