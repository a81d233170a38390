// A window's device context, given back on every path; an Exception names the call when there is none.
#pragma once
#include <windows.h>
#include "vcl/win32_error.h"

class TWindowDC {
public:
    // As the window's class and style give it: its own, for a class with CS_OWNDC.
    explicit TWindowDC(HWND window) : FWindow(window), FDC(GetDC(window)) {
        if (!FDC) throw Win32Error("GetDC");
    }
    TWindowDC(HWND window, DWORD flags) : FWindow(window), FDC(GetDCEx(window, nullptr, flags)) {
        if (!FDC) throw Win32Error("GetDCEx");
    }
    ~TWindowDC() { ReleaseDC(FWindow, FDC); }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC DC() const { return FDC; }

private:
    HWND FWindow;
    HDC FDC;
};
