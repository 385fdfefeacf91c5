/*
 * Builds the label texts of owner-drawn palette and object menu entries, picks a readable text
 * colour for a fill, and draws an entry. drawMenuEntry clips to the item, fills it and writes the
 * text, then draws or erases the selection frame; the scope objects restore the canvas's clip, pen
 * and brush when they end.
 */
#include "render/menu_entry.h"

#include <algorithm>

#include "platform/canvas.h"
#include "util/format.h"

namespace {

constexpr Color kLightGreyText = makeColor(220, 220, 220);
constexpr Color kBlackText = makeColor(0, 0, 0);
constexpr int kTextIndent = 4;

// The frame around the item: a one-pixel outline with nothing filled.
void frameItem(Canvas& dc, const Rect& item, Color color) {
    PenScope pen(dc, Pen{PenStyle::Solid, 1, color});
    BrushScope brush(dc, Brush{true, color});
    dc.rectangle(item);
}

}  // namespace

std::string paletteEntryText(int id, Color color) {
    return formatString("  %d   x%02X%02X%02X", id - (kFirstPaletteEntryId - 1), colorRed(color),
                        colorGreen(color), colorBlue(color));
}

std::string objectEntryText(const MenuObjectInfo& object, bool shiftDown) {
    std::string text = object.title;
    if (shiftDown) text += " (" + std::to_string(object.pointCount) + ") ";
    if (!object.visible) text += "  off";
    return text;
}

Color menuEntryTextColor(Color fill) {
    const int m = std::max({colorRed(fill), colorGreen(fill), colorBlue(fill) / 2});
    return m * 100 < 18105 ? kLightGreyText : kBlackText;
}

Color invertedColor(Color c) {
    return makeColor(255 - colorRed(c), 255 - colorGreen(c), 255 - colorBlue(c));
}

void drawMenuEntry(Canvas& dc, const Rect& item, Color color, std::string_view text,
                   unsigned action, bool selected) {
    // An empty item draws nothing, not even a frame.
    if (item.isEmpty()) return;
    ClipScope clip(dc, item);
    if (action & kDrawEntire) {
        {
            // An outline in the fill colour makes the fill cover the whole item.
            PenScope pen(dc, Pen{PenStyle::Solid, 1, color});
            BrushScope brush(dc, Brush{false, color});
            dc.rectangle(item);
        }
        dc.setTextColor(menuEntryTextColor(color));
        // The text cell's background is the fill, so the text's cell does not show against the
        // swatch.
        dc.setBackgroundColor(color);
        dc.textOut(item.left + kTextIndent, item.top, text);
    }
    // The frame comes after the fill, or the fill would cover it. An unselected full redraw needs
    // no frame, as its fill outline already paints the border in `color`.
    if (selected && (action & (kDrawEntire | kDrawSelect)))
        frameItem(dc, item, invertedColor(color));
    else if (!selected && (action & kDrawSelect))
        frameItem(dc, item, color);
}
