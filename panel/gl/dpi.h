// The display's dots per inch for the panel's window, as the last WM_DPICHANGED told it.
#pragma once
#include <windows.h>

struct TDpiState {
    // The window the figure was told for; another window (after a re-creation) asks the system.
    HWND Window = nullptr;
    UINT Dpi = 0;
};

// Dots per inch of a window (the system's when there is none), 96 when the system gives none.
UINT WindowDpi(HWND window);
