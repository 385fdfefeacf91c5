/*
 * Maps key presses to mark-slot codes and runs the two-key store and restore sequences on a
 * MarkKeyState, which the caller keeps between key-downs.
 */
#include "ui/mark_keys.h"

#include "ui/navigation.h"

namespace {

bool isMarkSlotKey(int k) {
    return (k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z');
}

// X11 key codes of the physical keys (evdev numbering: Linux key code + 8), by row of the
// US layout.
int keyOfScanCode(int scanCode) {
    struct Row {
        int first;
        const char* keys;
    };
    static constexpr Row kRows[] = {
        {10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    constexpr int kApostropheScanCode = 48;
    if (scanCode == kApostropheScanCode) return kQuoteKey;
    for (const Row& row : kRows) {
        // i counts down as k walks the row, so the key at offset scanCode - first is returned; for
        // example, 26 in the row starting at 24 gives 'E'.
        int i = scanCode - row.first;
        for (const char* k = row.keys; *k; ++k, --i)
            if (i == 0) return *k;
    }
    return 0;
}

}  // namespace

bool markKey(PlotState& state, MarkKeyState& keys, int virtualKey) {
    if (virtualKey == kQuoteKey) {
        ++keys.markRestoreCount;
        return true;
    }
    if (!isMarkSlotKey(virtualKey)) return false;
    // A pending store is checked first and clears only its own flag.
    if (keys.markStorePending) {
        storeMark(state, virtualKey);
        keys.markStorePending = 0;
    } else if (keys.markRestoreCount != 0) {
        restoreMark(state, virtualKey);
        keys.markRestoreCount = 0;
    } else if (virtualKey == kMarkStoreKey) {
        keys.markStorePending = 1;
    }
    return true;
}

int markVirtualKey(int character, int scanCode) {
    // Lower-case letters fold to upper case, so 'm' and 'M' reach the same slot.
    if (character >= 'a' && character <= 'z') return character - 'a' + 'A';
    if (isMarkSlotKey(character)) return character;
    if (character == '\'') return kQuoteKey;
    return keyOfScanCode(scanCode);
}
