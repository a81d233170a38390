/*
 * Collects the held modifier keys, and the mouse buttons a message's flags carry, into a set.
 */
#include "vcl/shift_state.h"

namespace {
// GetKeyState sets the high bit while a key is down, making its SHORT negative.
bool KeyDown(int key) { return GetKeyState(key) < 0; }
} // namespace

TShiftState ShiftFromMouseKeys(WPARAM keys) {
    TShiftState s;
    if (keys & MK_SHIFT) s << ssShift;
    if (keys & MK_CONTROL) s << ssCtrl;
    if (keys & MK_LBUTTON) s << ssLeft;
    if (keys & MK_RBUTTON) s << ssRight;
    if (keys & MK_MBUTTON) s << ssMiddle;
    if (KeyDown(VK_MENU)) s << ssAlt;
    return s;
}

TShiftState ShiftFromKeyboard() {
    TShiftState s;
    if (KeyDown(VK_SHIFT)) s << ssShift;
    if (KeyDown(VK_CONTROL)) s << ssCtrl;
    if (KeyDown(VK_MENU)) s << ssAlt;
    return s;
}
