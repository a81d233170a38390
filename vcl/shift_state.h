// The shift state handed to mouse and key events.
#pragma once
#include "vcl/controls.h"

// From the key flags a mouse message carries (MK_*); Alt is not among them and is read from the
// keyboard state.
TShiftState ShiftFromMouseKeys(WPARAM keys);

// Shift, Ctrl and Alt as the keyboard state has them now.
TShiftState ShiftFromKeyboard();
