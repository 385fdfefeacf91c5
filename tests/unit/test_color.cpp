/*
 * Checks the colour handling of the input: the 32-entry palette, parseColor's text forms, and
 * conversion between RGB and HSL. parseColor takes a hex "x" RRGGBB form, an "_" HHSSLL form, or a
 * palette number with an optional "l" luminance digit. On success it returns 1 and writes the
 * target. On failure it returns 0, leaves the target as it was and posts one warning box, which
 * ColorTest's host records. HSL values are hue in degrees with saturation and luminance in
 * percent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "input/color.h"
#include "input/load_diagnostics.h"
#include "located_messages.h"

namespace {

// Colours are compared through this text, so a failure shows readable channel triples rather than
// packed integers.
std::string rgbText(Color c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", colorRed(c), colorGreen(c), colorBlue(c));
    return text;
}

// The base fixture supplies the capturing host with its boxes and located(), which adds the load
// location to a message.
class ColorTest : public LocatedMessagesTest {};

TEST_F(ColorTest, PaletteAsTheColoursMenuShowsIt) {
    // Palette numbers start at 1, so slot 0 is unused and the table has kPaletteSize + 1 entries.
    const char* const shown[kPaletteSize + 1] = {
        nullptr,   "x010101", "x6E6E6E", "xBEBEBE", "x640000", "x960A0A", "xF01E1E",
        "xFFBAC1", "x004600", "x145A5A", "x8C8C14", "x6E6E05", "x14A00A", "x32D732",
        "x0A0A82", "x2D5591", "x2828FF", "x0AB9B9", "x9EC5AB", "x32FAFA", "x780078",
        "xEB14EB", "xC858C8", "x660CC0", "x954815", "xB95050", "xED8C52", "xFF692D",
        "xF0A000", "xEACF15", "x505000", "x643018", "xAFA650",
    };
    for (int i = 1; i <= kPaletteSize; ++i) {
        const Color c = paletteColors[i];
        char text[16];
        std::snprintf(text, sizeof text, "x%02X%02X%02X", colorRed(c), colorGreen(c), colorBlue(c));
        EXPECT_EQ(std::string(text), shown[i]) << "palette entry " << i;
    }
    // makeColor keeps red in the lowest byte: (100, 0, 0) packs to 0x000064.
    EXPECT_EQ(paletteColors[4], makeColor(100, 0, 0));  // red in the low byte
    EXPECT_EQ(paletteColors[4], 0x000064u);
}

TEST_F(ColorTest, ValidTexts) {
    struct ColorCase {
        const char* text;
        int red, green, blue;
    };
    // Each row gives the text and the channels it must produce. "_003232" reads as hue 0,
    // saturation 50, luminance 50, which gives (191, 63, 63) as in the HslToRgb table.
    const ColorCase cases[] = {
        {"x000000", 1, 1, 1},  // never pure black
        {"xFF8000", 255, 128, 0},
        {"x1FF8000", 255, 128, 0},  // bits above 24 ignored
        {"x0000ff", 0, 0, 255},
        {"  x00FF00 trailing", 0, 255, 0},
        {"_000064", 255, 255, 255},
        {"_003232", 191, 63, 63},
        {"_786432", 0, 255, 0},
        {"_F06432", 0, 0, 255},
        {"_000000", 1, 1, 1},
        {"_786432l9", 0, 255, 0},  // no modifier on the HSL form
        {"4", 100, 0, 0},
        {"4l2", 249, 0, 0},
        {"4l25", 249, 0, 0},     // only one digit counts
        {"4l9", 255, 255, 255},  // luminance capped at 100
        {"2l0", 109, 109, 109},  // both conversions even for 0
        {"4lx", 100, 0, 0},
        {"xFF0000l2", 255, 153, 153},
        {"5", 150, 10, 10},
        {"+5", 150, 10, 10},
        {"05", 150, 10, 10},
        {"5abc", 150, 10, 10},
        {" \t7", 255, 186, 193},
        {"1", 1, 1, 1},
        {"32", 175, 166, 80},
        // Saturation and luminance above 100 are clamped to 100.
        {"_78FF32", 0, 255, 0},
        {"_00FFFF", 255, 255, 255},
        {"_F064FF", 255, 255, 255},
        {"_0000FF", 255, 255, 255},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.text);
        Color target = 0;
        // Every row must succeed, and together with the check that follows, no row may post a box.
        EXPECT_EQ(parseColor(c.text, target, loadDiagnostics()), 1);
        EXPECT_EQ(rgbText(target), rgbText(makeColor(c.red, c.green, c.blue)));
    }
    EXPECT_TRUE(host.boxes.empty()) << host.boxTexts();
}

TEST_F(ColorTest, InvalidTextsLeaveTheTargetAndSayWhy) {
    struct FailureCase {
        const char* text;
        const char* message;
    };
    const FailureCase cases[] = {
        {"0", "parseLine() invalid color ( 0 ) must be 1-32!"},
        {"33", "parseLine() invalid color ( 33 ) must be 1-32!"},
        {"red", "parseLine() invalid color ( red ) must be 1-32!"},
        {"-4", "parseLine() invalid color ( -4 ) must be 1-32!"},
        {"4294967300", "parseLine() invalid color ( 4294967300 ) must be 1-32!"},
        {"X00FF00", "parseLine() invalid color ( X00FF00 ) must be 1-32!"},
        {"   ", "parseLine() invalid color (     ) must be 1-32!"},
        {"xZZ", "Color (in hex RRGGBB ) expected number after x ( xZZ )!"},
        {"x", "Color (in hex RRGGBB ) expected number after x ( x )!"},
        {" _Q", "Color (in hex HHSSLL ) expected number after x ( _Q )!"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.text);
        host.boxes.clear();
        // A sentinel value shows whether a failed parse wrote the target.
        Color target = 0x123456;
        EXPECT_EQ(parseColor(c.text, target, loadDiagnostics()), 0);
        EXPECT_EQ(target, 0x123456u);
        // Each failure posts exactly one box, and it is a warning rather than an error.
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_TRUE(host.boxes[0].warning);
        EXPECT_EQ(host.boxes[0].text, located(c.message));
    }
}

// Null and empty text both return 0 without writing the target and without any box.
TEST_F(ColorTest, NoTextFailsQuietly) {
    Color target = 0x123456;
    EXPECT_EQ(parseColor(nullptr, target, loadDiagnostics()), 0);
    EXPECT_EQ(parseColor("", target, loadDiagnostics()), 0);
    EXPECT_EQ(target, 0x123456u);
    EXPECT_TRUE(host.boxes.empty());
}

// Results are truncated, not rounded: (100, 0, 0) has luminance 50 / 255, about 19.6 %, which
// gives 19.
TEST_F(ColorTest, RgbToHsl) {
    struct HslCase {
        int red, green, blue;
        int h, s, l;
    };
    const HslCase cases[] = {
        {255, 0, 0, 0, 100, 50},     {0, 0, 255, 240, 100, 50},  {0, 255, 0, 120, 100, 50},
        {100, 0, 0, 0, 100, 19},     {255, 255, 255, 0, 0, 100}, {0, 0, 0, 0, 0, 0},
        {255, 0, 128, 329, 100, 50},
    };
    for (const HslCase& c : cases) {
        SCOPED_TRACE(rgbText(makeColor(c.red, c.green, c.blue)));
        const Hsl hsl = rgbToHsl(makeColor(c.red, c.green, c.blue));
        EXPECT_EQ(hsl.h, c.h);
        EXPECT_EQ(hsl.s, c.s);
        EXPECT_EQ(hsl.l, c.l);
    }
}

TEST_F(ColorTest, HslToRgb) {
    struct RgbCase {
        int h, s, l;
        int red, green, blue;
    };
    const RgbCase cases[] = {
        {0, 0, 100, 255, 255, 255}, {0, 50, 50, 191, 63, 63}, {120, 100, 50, 0, 255, 0},
        {240, 100, 50, 0, 0, 255},  {0, 100, 49, 249, 0, 0},  {0, 0, 0, 0, 0, 0},
    };
    for (const RgbCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + "," + std::to_string(c.s) + "," + std::to_string(c.l));
        EXPECT_EQ(rgbText(hslToRgb(c.h, c.s, c.l)), rgbText(makeColor(c.red, c.green, c.blue)));
    }
}

// What two hexadecimal digits can write: every channel stays within 0..255 because saturation
// and luminance above 100 count as 100.
TEST_F(ColorTest, SaturationAndLuminanceAbove100AreClamped) {
    // Hue and value cover the full two-hex-digit range 0..255, in steps of 7 above 100, while the
    // other component stays within 0..100.
    for (int h = 0; h <= 255; ++h) {
        for (int v = 101; v <= 255; v += 7) {
            for (int other = 0; other <= 100; other += 10) {
                ASSERT_EQ(hslToRgb(h, v, other), hslToRgb(h, 100, other)) << h << " " << v;
                ASSERT_EQ(hslToRgb(h, other, v), hslToRgb(h, other, 100)) << h << " " << v;
            }
            // With saturation and luminance both above 100, each is treated as 100, so every hue
            // gives white.
            ASSERT_EQ(hslToRgb(h, v, v), makeColor(255, 255, 255));
        }
    }
}

}  // namespace
