#pragma once

#include <QKeySequence>

#include "ui/view_input.h"

class QContextMenuEvent;
class QKeyEvent;
class QWidget;
class QMouseEvent;
class QWheelEvent;

// The one place where Qt's keys, buttons and modifiers become the program's own.

// The program's code of a Qt key; kKeyNone for a key it has no code for. Letters are
// case-blind ('a' and 'A' both give 'A').
int keyCodeOfQtKey(int qtKey);
// The Qt key of a code; 0 for kKeyNone and codes that have none.
int qtKeyOfKeyCode(int key);

Modifiers toModifiers(Qt::KeyboardModifiers modifiers);

KeyEvent toKeyEvent(const QKeyEvent& event);
WheelEvent toWheelEvent(const QWheelEvent& event);
MouseEvent toMouseEvent(const QMouseEvent& event);
// A context-menu request to `view`: from the mouse where it was clicked; from the keyboard
// with the pointer's position (read now) and the view's size.
ContextMenuEvent toContextMenuEvent(const QContextMenuEvent& event, const QWidget& view);
// Shift+F10 asks for the context menu, as it does on other desktops; Qt only maps the Menu key.
bool isContextMenuKey(const QKeyEvent& event);

// An accelerator as Qt writes it; empty for kKeyNone.
QKeySequence toKeySequence(const KeyChord& chord);
