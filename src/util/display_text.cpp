/*
 * Reads bytes of any encoding as UTF-8 text. utf8SequenceLength judges a sequence by the high bits
 * of its lead byte and checks each continuation byte. displayText copies each valid sequence whole
 * and turns every other byte into a two-byte character.
 */
#include "util/display_text.h"

std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char c = p[0];
    const std::size_t n = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
    // A stray continuation byte such as 10xxxxxx matches no lead pattern and gets 0, as does a
    // sequence cut short by `left`.
    if (n == 0 || n > left) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return n;
}

std::string displayText(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = utf8SequenceLength(p + i, bytes.size() - i);
        if (n > 0) {
            out.append(bytes, i, n);
            i += n;
            continue;
        }
        // U+0080..U+00FF in two bytes: 110000xx 10xxxxxx.
        out += static_cast<char>(0xC0 | (p[i] >> 6));
        out += static_cast<char>(0x80 | (p[i] & 0x3F));
        ++i;
    }
    return out;
}
