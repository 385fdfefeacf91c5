#pragma once

#include "model/color.h"

class LoadLog;

constexpr int kPaletteSize = 32;

// The 32 palette colours, indexed 1..32 by the palette number (entry 0 is unused).
extern const Color paletteColors[kPaletteSize + 1];

// Parses "1".."32", "xRRGGBB" or "_HHSSLL", with an optional lightening suffix "l<digit>"
// on the first two. Returns 1 and writes target on success; 0 and leaves target alone on
// failure (message shown through the log, located, except for no text or an empty text).
int parseColor(const char* text, Color& target, LoadLog& log);

struct Hsl {
    int h = 0;  // whole degrees
    int s = 0;  // whole percent
    int l = 0;  // whole percent
};

Hsl rgbToHsl(Color color);
Color hslToRgb(int h, int s, int l);
