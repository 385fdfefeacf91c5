#pragma once

#include <cstdint>

// A 24-bit colour: red in the low byte, green in the middle byte, blue in the high byte.
// 0 means "no colour" in the fields that say so; parsed colours never yield 0.
using Color = std::uint32_t;

constexpr Color makeColor(int red, int green, int blue) {
    return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int colorRed(Color c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int colorGreen(Color c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int colorBlue(Color c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
