// The designer's marks shown above the designed form: each a small window, a sibling of the
// form's window placed above it. The form's child windows (an OpenGL panel's most of all) clip
// whatever is drawn on the form itself, but are clipped by a sibling of the form above it. Each
// lets every click through to what is below it.
#pragma once
#include <vector>
#include <windows.h>
#include "design_overlay.h"

class TDesignMarkWindows {
public:
    // parent: the window that holds the form's window.
    explicit TDesignMarkWindows(HWND parent);
    ~TDesignMarkWindows();
    TDesignMarkWindows(const TDesignMarkWindows&) = delete;
    TDesignMarkWindows& operator=(const TDesignMarkWindows&) = delete;

    // Shows the marks, moved by origin (the form's client origin in the parent's coordinates) and
    // cut to within (the parent's coordinates); windows are made, kept or destroyed to fit.
    void Show(const std::vector<TDesignMark>& marks, POINT origin, const RECT& within);
    const std::vector<HWND>& Windows() const { return FWindows; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HWND window);

    HWND FParent;
    std::vector<TDesignMark> FMarks; // the shown ones, by window
    std::vector<HWND> FWindows;
};
