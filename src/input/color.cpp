#include "input/color.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "input/load_log.h"
#include "util/text.h"

const Color paletteColors[kPaletteSize + 1] = {
    0,                         // unused: palette numbers start at 1
    makeColor(1, 1, 1),        // 1
    makeColor(110, 110, 110),  // 2
    makeColor(190, 190, 190),  // 3
    makeColor(100, 0, 0),      // 4
    makeColor(150, 10, 10),    // 5
    makeColor(240, 30, 30),    // 6
    makeColor(255, 186, 193),  // 7
    makeColor(0, 70, 0),       // 8
    makeColor(20, 90, 90),     // 9
    makeColor(140, 140, 20),   // 10
    makeColor(110, 110, 5),    // 11
    makeColor(20, 160, 10),    // 12
    makeColor(50, 215, 50),    // 13
    makeColor(10, 10, 130),    // 14
    makeColor(45, 85, 145),    // 15
    makeColor(40, 40, 255),    // 16
    makeColor(10, 185, 185),   // 17
    makeColor(158, 197, 171),  // 18
    makeColor(50, 250, 250),   // 19
    makeColor(120, 0, 120),    // 20
    makeColor(235, 20, 235),   // 21
    makeColor(200, 88, 200),   // 22
    makeColor(102, 12, 192),   // 23
    makeColor(149, 72, 21),    // 24
    makeColor(185, 80, 80),    // 25
    makeColor(237, 140, 82),   // 26
    makeColor(255, 105, 45),   // 27
    makeColor(240, 160, 0),    // 28
    makeColor(234, 207, 21),   // 29
    makeColor(80, 80, 0),      // 30
    makeColor(100, 48, 24),    // 31
    makeColor(175, 166, 80),   // 32
};

namespace {

// The double nearest 1/255.
constexpr double kByteToUnit = 0.00392156862745098;
// The double nearest 1/360.
constexpr double kDegreeToUnit = 0.002777777777777778;
// The hue offsets of red and blue, and the end of the falling slope: these short decimals
// rather than a third and two thirds, since the colours are defined by them to the byte.
constexpr double kThird = 0.33333;
constexpr double kTwoThirds = 0.66666;
// 255 × 0.01 as computed in double, one unit in the last place above the double nearest
// 2.55: with it 100 percent gives 255 (the nearest double would give 254).
constexpr double kPercentToByte = 2.5500000000000003;

// Pure black would read as "no colour" in the fields where 0 means that.
constexpr Color kNearBlack = makeColor(1, 1, 1);

// One channel's percentage, truncated toward zero.
int channelPercent(double t1, double t2, double t) {
    double percent;
    if (t * 6.0 < 1.0)
        percent = (t2 - t1) * 600.0 * t + t1 * 100.0;
    else if (t + t < 1.0)
        percent = t2 * 100.0;
    else if (t * 3.0 < 2.0)
        percent = (t2 - t1) * (kTwoThirds - t) * 600.0 + t1 * 100.0;
    else
        percent = t1 * 100.0;
    return static_cast<int>(percent);
}

int percentToByte(int percent) {
    return static_cast<int>(percent * kPercentToByte);
}

// The modifier "l<digit>" anywhere in text: lightens by 15 percent of luminance per unit of
// the digit, capped at 100. Only the first 'l' and the one digit after it count.
Color applyLightening(const char* text, Color color) {
    const char* l = std::strchr(text, 'l');
    if (!l || !isAsciiDigit(l[1])) return color;
    Hsl hsl = rgbToHsl(color);
    hsl.l = std::min(hsl.l + 15 * (l[1] - '0'), 100);
    return hslToRgb(hsl.h, hsl.s, hsl.l);
}

}  // namespace

int parseColor(const char* text, Color& target, LoadLog& log) {
    if (!text || !*text) return 0;
    const char* p = text;
    while (isAsciiSpace(*p))
        ++p;

    if (*p == 'x') {
        unsigned int value = 0;
        if (std::sscanf(p + 1, "%x", &value) != 1) {
            log.error("Color (in hex RRGGBB ) expected number after x ( %s )!", p);
            return 0;
        }
        // Written RRGGBB; bits above the 24 are ignored.
        Color color = makeColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        if (color == 0) color = kNearBlack;
        target = applyLightening(p + 2, color);
        return 1;
    }

    if (*p == '_') {
        unsigned int value = 0;
        if (std::sscanf(p + 1, "%x", &value) != 1) {
            log.error("Color (in hex HHSSLL ) expected number after x ( %s )!", p);
            return 0;
        }
        // Two hexadecimal digits each: degrees and percents as written (78 is 120 degrees).
        Color color =
            hslToRgb(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                     static_cast<int>(value & 0xFF));
        if (color == 0) color = kNearBlack;
        target = color;
        return 1;
    }

    // A decimal palette number as atoi reads it ("+5", "05" and "5abc" are 5), but through
    // strtol and a range check on its long result, so that a huge number cannot wrap into
    // the palette's range.
    const long number = std::strtol(p, nullptr, 10);
    if (number < 1 || number > kPaletteSize) {
        log.error("parseLine() invalid color ( %s ) must be 1-%d!", text, kPaletteSize);
        return 0;
    }
    target = applyLightening(p + 1, paletteColors[number]);
    return 1;
}

Hsl rgbToHsl(Color color) {
    const double r = colorRed(color) * kByteToUnit;
    const double g = colorGreen(color) * kByteToUnit;
    const double b = colorBlue(color) * kByteToUnit;
    const double max = std::max(std::max(r, g), b);
    const double min = std::min(std::min(r, g), b);
    const double l = (max + min) * 0.5;
    double s = 0.0;
    double h = 0.0;
    if (max != min) {
        const double d = max - min;
        s = l < 0.5 ? d / (max + min) : d / (2.0 - max - min);
        // In this order, a later match replacing an earlier one.
        if (max == r) h = (g - b) / d;
        if (max == g) h = (b - r) / d + 2.0;
        if (max == b) h = (r - g) / d + 4.0;
    }
    double degrees = h * 60.0;
    if (degrees < 0.0) degrees += 360.0;
    Hsl hsl;
    hsl.h = static_cast<int>(degrees);
    hsl.s = static_cast<int>(s * 100.0);
    hsl.l = static_cast<int>(l * 100.0);
    return hsl;
}

Color hslToRgb(int h, int s, int l) {
    // Taken as unsigned. Saturation and luminance are percentages: above 100 (two
    // hexadecimal digits reach 255) they are clamped, which keeps every channel in 0..255.
    const unsigned hue = static_cast<unsigned>(h);
    const unsigned saturation = std::min(static_cast<unsigned>(s), 100u);
    const unsigned luminance = std::min(static_cast<unsigned>(l), 100u);

    int red, green, blue;
    if (saturation == 0) {
        red = green = blue = static_cast<int>(luminance);
    } else {
        const double lu = luminance * 0.01;
        const double sa = saturation * 0.01;
        const double hu = hue * kDegreeToUnit;
        const double t2 = lu < 0.5 ? (sa + 1.0) * lu : (sa + lu) - sa * lu;
        const double t1 = 2 * lu - t2;
        double tr = hu + kThird;
        if (tr > 1.0) tr -= 1.0;
        double tb = hu - kThird;
        if (tb < 0.0) tb += 1.0;
        red = channelPercent(t1, t2, tr);
        green = channelPercent(t1, t2, hu);
        blue = channelPercent(t1, t2, tb);
    }
    return makeColor(percentToByte(red), percentToByte(green), percentToByte(blue));
}
