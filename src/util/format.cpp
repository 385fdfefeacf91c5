/*
 * Formats into a 512-byte stack buffer first. Only when the result does not fit does it format
 * again, into a string of the exact length.
 */
#include "util/format.h"

#include <cstdio>

std::string vformatString(const char* format, va_list args) {
    char small[512];
    va_list again;
    // vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    if (needed < 0) {
        va_end(again);
        return std::string();
    }
    if (static_cast<std::size_t>(needed) < sizeof small) {
        va_end(again);
        return std::string(small, static_cast<std::size_t>(needed));
    }
    // One byte more for the terminator vsnprintf writes; the resize below drops it.
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    out.resize(static_cast<std::size_t>(needed));
    return out;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = vformatString(format, args);
    va_end(args);
    return out;
}
