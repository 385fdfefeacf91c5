/*
 * Tests the labels, text colour and drawing of menu entries. paletteEntryText and objectEntryText
 * build the label. menuEntryTextColor picks light grey or black from the entry's colour.
 * drawMenuEntry paints onto a RecordingCanvas, whose recorded rectangles and texts are checked in
 * order. The action kDrawEntire fills the entry and writes its text, kDrawSelect draws a frame,
 * and the selected flag picks the frame's colour.
 */
#include <gtest/gtest.h>

#include <string>

#include "input/color.h"
#include "render/menu_entry.h"
#include "support/recording_canvas.h"

namespace {

using Kind = RecordingCanvas::Kind;

constexpr Color kLightGrey = makeColor(220, 220, 220);
constexpr Color kBlack = makeColor(0, 0, 0);
// One entry at (10, 40) of the standard entry size, used as the drawing rectangle.
const Rect kItem{10, 40, 10 + kMenuEntryWidth, 40 + kMenuEntryHeight};

TEST(MenuEntryText, PaletteEntriesWithTheirTextColours) {
    struct Case {
        int number;
        const char* text;
        Color textColor;
    };
    // A palette label is two spaces, the number, three spaces, then x and the colour as six hex
    // digits.
    const Case cases[] = {
        {1, "  1   x010101", kLightGrey},   {3, "  3   xBEBEBE", kBlack},
        {16, "  16   x2828FF", kLightGrey},  // blue counts half: m = 127
        {19, "  19   x32FAFA", kBlack},     {32, "  32   xAFA650", kLightGrey},
    };
    for (const Case& c : cases) {
        // Menu ids start at kFirstPaletteEntryId for entry 1, so entry 16 has that id plus 15,
        // while paletteColors is indexed by the entry number itself.
        const int id = kFirstPaletteEntryId + c.number - 1;
        const Color color = paletteColors[c.number];
        EXPECT_EQ(paletteEntryText(id, color), c.text) << "palette entry " << c.number;
        EXPECT_EQ(menuEntryTextColor(color), c.textColor) << "palette entry " << c.number;
    }
}

// A red of 181 still gets light grey and a green of 182 gets black, which places the switch
// between the two values.
TEST(MenuEntryText, TextColourSwitchesBetween181And182) {
    EXPECT_EQ(menuEntryTextColor(makeColor(181, 0, 0)), kLightGrey);
    EXPECT_EQ(menuEntryTextColor(makeColor(0, 182, 0)), kBlack);
    EXPECT_EQ(menuEntryTextColor(makeColor(0, 0, 255)), kLightGrey);  // 127
    EXPECT_EQ(menuEntryTextColor(makeColor(255, 255, 255)), kBlack);
}

TEST(MenuEntryText, ObjectEntries) {
    struct Case {
        const char* title;
        int points;
        bool visible;
        bool shift;
        const char* text;
    };
    // A hidden object gets "  off" appended. With shift the point count goes in brackets after the
    // title, followed by a space.
    const Case cases[] = {
        {"Temp", 120, false, false, "Temp  off"},
        {"Temp", 120, false, true, "Temp (120)   off"},
        {"Temp", 120, true, false, "Temp"},
        {"Temp", 120, true, true, "Temp (120) "},
        {"", 0, true, true, " (0) "},
        {"100% of %s", 7, true, true, "100% of %s (7) "},  // a title is not a format
    };
    for (const Case& c : cases) {
        // The colour only fills the struct; none of the expected texts depend on it.
        const MenuObjectInfo object{c.title, makeColor(1, 2, 3), c.points, c.visible};
        EXPECT_EQ(objectEntryText(object, c.shift), c.text)
            << c.title << " visible " << c.visible << " shift " << c.shift;
    }
}

TEST(MenuEntryDraw, EntireEntryIsFilledAndWrittenAtLeftPlusFour) {
    RecordingCanvas dc;
    const Color color = paletteColors[16];
    drawMenuEntry(dc, kItem, color, "  16   x2828FF", kDrawEntire, false);

    const auto rects = dc.opsOf(Kind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);  // no frame when not selected
    EXPECT_EQ(rects[0].rect, kItem);
    EXPECT_FALSE(rects[0].brush.hollow);
    EXPECT_EQ(rects[0].brush.color, color);
    // The outline in the fill colour, so that the fill covers the right and bottom edge.
    EXPECT_EQ(rects[0].pen, (Pen{PenStyle::Solid, 1, color}));

    const auto texts = dc.opsOf(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "  16   x2828FF");
    // The text is drawn 4 pixels in from the left edge, at x 14, and at the entry's top, y 40.
    EXPECT_EQ(texts[0].to.x, kItem.left + 4);
    EXPECT_EQ(texts[0].to.y, kItem.top);
    EXPECT_EQ(texts[0].textColor, kLightGrey);
    EXPECT_EQ(texts[0].backgroundColor, color);
    EXPECT_TRUE(texts[0].clipped);  // a long text stays inside the entry
    EXPECT_EQ(texts[0].clip, kItem);
}

TEST(MenuEntryDraw, SelectionFrameDrawnAndTakenAway) {
    const Color color = makeColor(10, 185, 185);
    // The inverted colour is 255 minus each component: (10, 185, 185) gives (245, 70, 70).
    const Color inverted = makeColor(245, 70, 70);
    struct Case {
        const char* name;
        unsigned action;
        bool selected;
        bool filled;
        bool framed;
        Color frameColor;
    };
    // A selected entry is framed in the inverted colour. An unselected one is framed in its own
    // fill colour, which paints over any earlier frame. Action 0 draws nothing at all, even when
    // selected.
    const Case cases[] = {
        {"whole entry, selected", kDrawEntire, true, true, true, inverted},
        {"whole entry, not selected", kDrawEntire, false, true, false, 0},
        {"selection arrives", kDrawSelect, true, false, true, inverted},
        {"selection moves on", kDrawSelect, false, false, true, color},
        {"both, not selected", kDrawEntire | kDrawSelect, false, true, true, color},
        {"nothing asked", 0, true, false, false, 0},
    };
    for (const Case& c : cases) {
        RecordingCanvas dc;
        drawMenuEntry(dc, kItem, color, "Temp", c.action, c.selected);
        const auto rects = dc.opsOf(Kind::Rectangle);
        // Rectangles are checked in drawing order, the fill before the frame, and next counts
        // those matched so far.
        std::size_t next = 0;
        if (c.filled) {
            ASSERT_GT(rects.size(), next) << c.name;
            EXPECT_FALSE(rects[next].brush.hollow) << c.name;
            ++next;
        }
        EXPECT_EQ(dc.opsOf(Kind::Text).size(), c.filled ? 1u : 0u) << c.name;
        if (c.framed) {
            ASSERT_GT(rects.size(), next) << c.name;
            const auto& frame = rects[next];
            EXPECT_TRUE(frame.brush.hollow) << c.name;
            EXPECT_EQ(frame.rect, kItem) << c.name;
            EXPECT_EQ(frame.pen, (Pen{PenStyle::Solid, 1, c.frameColor})) << c.name;
            ++next;
        }
        // Equality here rules out any rectangle beyond the expected fill and frame.
        EXPECT_EQ(rects.size(), next) << c.name;
    }
}

TEST(MenuEntryDraw, RestoresPenBrushAndClip) {
    RecordingCanvas dc;
    const Pen pen{PenStyle::Dash, 3, makeColor(1, 2, 3)};
    const Brush brush{false, makeColor(4, 5, 6)};
    dc.setPen(pen);
    dc.setBrush(brush);
    // Both parts are drawn selected, so the pen, brush and clip change inside the call, yet the
    // caller's pen and brush come back afterwards and no clip is left behind.
    drawMenuEntry(dc, kItem, makeColor(9, 9, 9), "x", kDrawEntire | kDrawSelect, true);
    EXPECT_EQ(dc.pen(), pen);
    EXPECT_EQ(dc.brush(), brush);
    EXPECT_FALSE(dc.hasClip());
}

}  // namespace
