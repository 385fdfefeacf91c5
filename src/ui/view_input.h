#pragma once

#include "model/geometry.h"

class CommandTarget;
class Dialogs;

// Keys by the classic virtual-key codes, so that the key tables read as they always have:
// digits and letters are their upper-case ASCII codes ('0'..'9', 'A'..'Z').
enum KeyCode : int {
    kKeyNone = 0,
    kKeyBackspace = 0x08,
    kKeyTab = 0x09,
    kKeyReturn = 0x0D,
    kKeyShift = 0x10,
    kKeyControl = 0x11,
    kKeyAlt = 0x12,
    kKeyEscape = 0x1B,
    kKeySpace = 0x20,
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
    kKeyInsert = 0x2D,
    kKeyDelete = 0x2E,
    kKeyPlus = 0x6B,   // '+': the keypad's, or typed with Shift on the '=' key
    kKeyMinus = 0x6D,  // '-': the keypad's or the main one
    kKeyF1 = 0x70,
    kKeyF5 = 0x74,
    kKeyF6 = 0x75,
    kKeyF10 = 0x79,
    kKeyEqual = 0xBB,  // the '=' key of a US keyboard (its '+' with Shift is kKeyPlus)
    kKeyQuote = 0xDE,  // the ' " key of a US keyboard
};

// The modifier keys held at the moment of an event.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool operator==(const Modifiers& o) const {
        return shift == o.shift && control == o.control && alt == o.alt;
    }
    bool operator!=(const Modifiers& o) const { return !(*this == o); }
};

// A key with the modifiers that must be held: one accelerator.
struct KeyChord {
    int key = kKeyNone;
    Modifiers modifiers;
    bool operator==(const KeyChord& o) const { return key == o.key && modifiers == o.modifiers; }
};

struct KeyEvent {
    int key = kKeyNone;  // a KeyCode; kKeyNone for a key the program has no code for
    Modifiers modifiers;
    bool autoRepeat = false;
};

// Positions are client pixels of the view.
struct WheelEvent {
    int delta = 0;  // in eighths of a degree: one notch is 120; > 0 turned away from the user
    Point position;
    Modifiers modifiers;
};

enum class MouseButton { None, Left, Right, Middle };

struct MouseEvent {
    MouseButton button = MouseButton::None;  // the button that changed (None for a move)
    Point position;
    Modifiers modifiers;
};

// A request for the context menu: a right click at `position`, or the keyboard (the Menu key,
// Shift+F10), for which the pointer's position and the view's size say where the menu goes.
struct ContextMenuEvent {
    Point position;
    bool fromKeyboard = false;
    Point pointer;  // client position of the pointer, which may lie outside the view
    Size viewSize;
};

// Where the plot view's input arrives, one function per kind of event, with everything the
// event carries. The Qt view translates its events into these calls and does nothing else.
class ViewInput {
  public:
    ViewInput(CommandTarget& session, Dialogs& dialogs) : session_(session), dialogs_(dialogs) {}

    // Returns true when the key was used (the window then does nothing more with it).
    bool keyPressed(const KeyEvent& event);
    void wheel(const WheelEvent& event);
    void mousePressed(const MouseEvent& event);
    void mouseMoved(const MouseEvent& event);
    void mouseReleased(const MouseEvent& event);
    // The pointer left the view.
    void mouseLeft();
    void doubleClicked(const MouseEvent& event);
    // The context menu was asked for. Returns true when it was handled.
    bool contextMenu(const ContextMenuEvent& event);

    CommandTarget& session() { return session_; }
    Dialogs& dialogs() { return dialogs_; }

  private:
    CommandTarget& session_;
    Dialogs& dialogs_;
};
