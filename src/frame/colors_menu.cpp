/*
 * Builds the palette popup with one owner-drawn entry per colour, in palette order.
 */
#include "frame/colors_menu.h"

#include "input/color.h"
#include "ui/qt/user_menu.h"

CUserMenu* createColorsMenu(QWidget* parent) {
    auto* menu = new CUserMenu(QStringLiteral("Colors (1-32)"), parent);
    // Colours are numbered from 1, so colour 1 gets kFirstPaletteEntryId and paletteColors is read
    // from index 1.
    for (int number = 1; number <= kPaletteSize; ++number)
        menu->appendOwnerDrawn(kFirstPaletteEntryId + number - 1, paletteColors[number]);
    return menu;
}
