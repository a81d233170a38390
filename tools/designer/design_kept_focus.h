// The focus put back where it was when a dialog closes, so that the keys go on working as before it.
#pragma once
#include <windows.h>

class TKeptFocus {
public:
    TKeptFocus() : FFocus(GetFocus()) {}
    ~TKeptFocus() {
        if (FFocus && IsWindow(FFocus)) SetFocus(FFocus);
    }
    TKeptFocus(const TKeptFocus&) = delete;
    TKeptFocus& operator=(const TKeptFocus&) = delete;

private:
    HWND FFocus;
};
