#pragma once

// Small text helpers of the command language: ASCII letter case only, no locale.

inline char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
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
