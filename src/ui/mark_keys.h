#pragma once

struct PlotState;

// The mark keys: M then a letter or digit stores the view under that key; the quote key
// then a letter or digit restores it. Keys are virtual-key codes: '0'..'9' and 'A'..'Z'
// (letters case-blind), the quote key kQuoteKey.
constexpr int kQuoteKey = 0xDE;
constexpr int kMarkStoreKey = 'M';

struct MarkKeyState {
    int markStorePending = 0;  // 0 or 1
    int markRestoreCount = 0;  // non-zero: a restore is pending
};

// Feeds one key-down to the machine. A pending store wins over a pending restore, and
// completing a store leaves a pending restore armed; M twice stores mark 'M'. Returns true
// when the key is one of the machine's (digits, letters, quote), which the view consumes.
bool markKey(PlotState& state, MarkKeyState& keys, int virtualKey);

// The virtual-key code of a key press, whatever the keyboard layout and the Shift state.
// `character` is the key as the toolkit names it (its unshifted ASCII letter or digit when
// it has one, upper or lower case); `scanCode` the X11 key code of the physical key (0 when
// unknown). A letter or digit character is taken as it is; otherwise the physical key of
// the US layout decides, so Shift+1 ('!') is '1' and a Cyrillic letter is the Latin letter
// on the same key. Returns 0 for a key that is none of the machine's.
int markVirtualKey(int character, int scanCode);
