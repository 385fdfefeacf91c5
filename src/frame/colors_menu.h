#pragma once

class CUserMenu;
class QWidget;

// The palette popup "Colors (1-32)": one owner-drawn entry per palette colour, in order,
// reading "  1   x010101" and so on, with command ids from kFirstPaletteEntryId. It only
// shows the palette: choosing an entry does nothing.
CUserMenu* createColorsMenu(QWidget* parent);
