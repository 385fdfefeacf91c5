#pragma once

#include <cstddef>

// Small text helpers of the command language: ASCII only, the same under every locale. The
// application sets the user's locale, under which std::isspace, std::isdigit and the like may
// take other bytes (a byte of a UTF-8 path must never end a token).

inline bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool isAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

inline bool isAsciiLetter(char c) {
    return isAsciiUpper(c) || (c >= 'a' && c <= 'z');
}

// White space as std::isspace has it in the "C" locale: space, \t, \n, \v, \f and \r.
inline bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The first character at or after p that is not white space.
inline const char* skipAsciiSpace(const char* p) {
    while (isAsciiSpace(*p))
        ++p;
    return p;
}

inline char asciiLower(char c) {
    return isAsciiUpper(c) ? static_cast<char>(c + 32) : c;
}

// True when a and b are the same word, ignoring ASCII letter case.
inline bool equalsIgnoreCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (asciiLower(*a) != asciiLower(*b)) return false;
    return *a == *b;
}

// True when text begins with prefix, ignoring ASCII letter case.
inline bool startsWithIgnoreCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix)
        if (*text == '\0' || asciiLower(*text) != asciiLower(*prefix)) return false;
    return true;
}

// The row of a table whose `word` is `word`, ignoring ASCII letter case; null when none is.
template <typename Row, std::size_t N>
const Row* findWordRow(const Row (&rows)[N], const char* word) {
    for (const Row& row : rows)
        if (equalsIgnoreCase(word, row.word)) return &row;
    return nullptr;
}
