#include "ui/qt/input_translation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <array>
#include <utility>

namespace {

// Keys whose codes differ from Qt's; letters and digits are the same on both sides.
constexpr std::array<std::pair<int, int>, 24> kKeyTable{{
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
    return KeyEvent{keyCodeOfQtKey(event.key()), toModifiers(event.modifiers()),
                    event.isAutoRepeat()};
}

WheelEvent toWheelEvent(const QWheelEvent& event) {
    const QPoint at = event.position().toPoint();
    return WheelEvent{event.angleDelta().y(), Point{at.x(), at.y()},
                      toModifiers(event.modifiers())};
}

MouseEvent toMouseEvent(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    return MouseEvent{toButton(event.button()), Point{at.x(), at.y()},
                      toModifiers(event.modifiers())};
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
