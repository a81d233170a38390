// Tab and Shift+Tab in the framework's message loop.
#pragma once
#include <windows.h>

// Moves the focus to the next (Shift: the previous) tab stop of the form the key was typed in;
// true when the key was taken so.
bool HandleTabKey(const MSG& message);
