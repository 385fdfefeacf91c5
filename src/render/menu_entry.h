#pragma once

#include <string>
#include <string_view>

#include "model/color.h"
#include "model/geometry.h"

class Canvas;

// One owner-drawn menu entry: a swatch of its colour with a line of text on it. Two menus
// use it: the palette popup (one entry per palette colour) and the object list (one entry
// per plot object, in the object's colour).

// Every owner-drawn entry has this size in pixels, whatever its text.
constexpr int kMenuEntryWidth = 140;
constexpr int kMenuEntryHeight = 20;

// Command ids of palette entries start at kFirstPaletteEntryId for colour 1. Object entries
// carry the ids of the object commands (34001 + object index, one per slot of the object
// table); what an entry draws comes from its object or colour, never from its id.
constexpr int kFirstPaletteEntryId = 32822;

// What an object entry shows, read from the object when the entry is drawn.
struct MenuObjectInfo {
    std::string title;
    Color color = 0;
    int pointCount = 0;
    bool visible = true;
};

// "  <number>   xRRGGBB" with the palette number of `id` (32822 is 1):
// id 32824 on (190, 190, 190) reads "  3   xBEBEBE".
std::string paletteEntryText(int id, Color color);

// The title; while Shift is down "<title> (<pointCount>) " instead; "  off" appended for a
// hidden object: "Temp  off", and with Shift "Temp (120)   off".
std::string objectEntryText(const MenuObjectInfo& object, bool shiftDown);

// Light grey (220, 220, 220) on dark colours, black on light ones. Blue counts half: with
// m = the largest of red, green and blue / 2, m <= 181 is dark. So (40, 40, 255) is dark
// (m = 127) and (50, 250, 250) is light.
Color menuEntryTextColor(Color fill);

// (255 - red, 255 - green, 255 - blue): the colour of the selection frame.
Color invertedColor(Color c);

// What a drawing request asks for; a request may ask for both.
enum MenuEntryAction : unsigned {
    kDrawEntire = 1,  // fill, text, and the frame when selected
    kDrawSelect = 2,  // only the selection changed: the frame, drawn or taken away
};

// Draws the entry into `item` (right and bottom exclusive) on `dc`:
// - kDrawEntire: fills the item with `color` and writes `text` at (left + 4, top) in
//   menuEntryTextColor on `color`, in the canvas's current font;
// - selected with kDrawEntire or kDrawSelect: a one-pixel frame around the item in the
//   inverted colour;
// - not selected with kDrawSelect: the same frame in `color`, which removes a selection
//   frame drawn before.
// Nothing is drawn outside the item: a long text is cut at its right edge. The pen, brush
// and clip of the canvas are restored; the text colours are left as set.
void drawMenuEntry(Canvas& dc, const Rect& item, Color color, std::string_view text,
                   unsigned action, bool selected);
