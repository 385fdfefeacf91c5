#include "ui/qt/input_translation.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <array>
#include <utility>

#include "ui/mark_keys.h"

namespace {

// Keys whose codes differ from Qt's; letters and digits are the same on both sides.
constexpr std::array<std::pair<int, int>, 27> kKeyTable{{
    {Qt::Key_Backspace, kKeyBackspace},
    {Qt::Key_Tab, kKeyTab},
    {Qt::Key_Return, kKeyReturn},
    {Qt::Key_Enter, kKeyReturn},
    {Qt::Key_Shift, kKeyShift},
    {Qt::Key_Control, kKeyControl},
    {Qt::Key_Alt, kKeyAlt},
    {Qt::Key_Escape, kKeyEscape},
    {Qt::Key_Space, kKeySpace},
    {Qt::Key_PageUp, kKeyPageUp},
    {Qt::Key_PageDown, kKeyPageDown},
    {Qt::Key_End, kKeyEnd},
    {Qt::Key_Home, kKeyHome},
    {Qt::Key_Left, kKeyLeft},
    {Qt::Key_Up, kKeyUp},
    {Qt::Key_Right, kKeyRight},
    {Qt::Key_Down, kKeyDown},
    {Qt::Key_Insert, kKeyInsert},
    {Qt::Key_Delete, kKeyDelete},
    {Qt::Key_F1, kKeyF1},
    {Qt::Key_F5, kKeyF5},
    {Qt::Key_F6, kKeyF6},
    {Qt::Key_F10, kKeyF10},
    {Qt::Key_Apostrophe, kKeyQuote},
    // The keypad's plus and minus come as these with Qt::KeypadModifier; a shortcut that
    // matches nothing with it is tried without it, so Ctrl++ serves both pluses.
    {Qt::Key_Plus, kKeyPlus},
    {Qt::Key_Minus, kKeyMinus},
    {Qt::Key_Equal, kKeyEqual},
}};

bool isLetterOrDigit(int key) {
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

MouseButton toButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::None;
    }
}

}  // namespace

int keyCodeOfQtKey(int qtKey) {
    if (qtKey >= 'a' && qtKey <= 'z') qtKey -= 'a' - 'A';
    if (isLetterOrDigit(qtKey)) return qtKey;
    if (qtKey == Qt::Key_QuoteDbl) return kKeyQuote;  // the same key with Shift
    for (const auto& [qt, code] : kKeyTable)
        if (qt == qtKey) return code;
    return kKeyNone;
}

int qtKeyOfKeyCode(int key) {
    if (isLetterOrDigit(key)) return key;
    for (const auto& [qt, code] : kKeyTable)
        if (code == key) return qt;
    return 0;
}

Modifiers toModifiers(Qt::KeyboardModifiers modifiers) {
    return Modifiers{modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                     modifiers.testFlag(Qt::AltModifier)};
}

KeyEvent toKeyEvent(const QKeyEvent& event) {
    int key = keyCodeOfQtKey(event.key());
    // A key of text with no code of its own (Shift+1, a Cyrillic letter): the letter or
    // digit of its physical key, so that the mark keys work whatever the layout.
    if (key == kKeyNone && event.key() < 0x110000)
        key = markVirtualKey(event.key(), int(event.nativeScanCode()));
    return KeyEvent{key, toModifiers(event.modifiers()), event.isAutoRepeat()};
}

WheelEvent toWheelEvent(const QWheelEvent& event) {
    const QPoint at = event.position().toPoint();
    const QPoint angle = event.angleDelta();
    // Some systems turn Shift + wheel into a sideways scroll: it is still this wheel.
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    const int delta = angle.y() != 0 ? angle.y() : (shift ? angle.x() : 0);
    return WheelEvent{delta, Point{at.x(), at.y()}, toModifiers(event.modifiers())};
}

MouseEvent toMouseEvent(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    return MouseEvent{toButton(event.button()), Point{at.x(), at.y()},
                      toModifiers(event.modifiers())};
}

ContextMenuEvent toContextMenuEvent(const QContextMenuEvent& event, const QWidget& view) {
    ContextMenuEvent e;
    e.position = Point{event.pos().x(), event.pos().y()};
    e.fromKeyboard = event.reason() != QContextMenuEvent::Mouse;
    const QPoint pointer = view.mapFromGlobal(QCursor::pos());
    e.pointer = Point{pointer.x(), pointer.y()};
    e.viewSize = Size{view.width(), view.height()};
    return e;
}

bool isContextMenuKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_F10 &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

QKeySequence toKeySequence(const KeyChord& chord) {
    const int key = qtKeyOfKeyCode(chord.key);
    if (key == 0) return QKeySequence();
    Qt::KeyboardModifiers modifiers;
    if (chord.modifiers.shift) modifiers |= Qt::ShiftModifier;
    if (chord.modifiers.control) modifiers |= Qt::ControlModifier;
    if (chord.modifiers.alt) modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}
