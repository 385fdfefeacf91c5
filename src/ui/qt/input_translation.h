#pragma once

#include <QKeySequence>

#include "ui/view_input.h"

class QKeyEvent;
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

// An accelerator as Qt writes it; empty for kKeyNone.
QKeySequence toKeySequence(const KeyChord& chord);
