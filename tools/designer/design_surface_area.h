// The design surface's area: a view of the designed form that scrolls when the form's frame
// reaches past it. The form's window sits on a canvas the scroll bars move, so scrolling never
// changes the form's own place (its Left and Top).
#pragma once
#include <functional>
#include <windows.h>
#include "vcl/extctrls.h"

class TDesignSurfaceArea : public TPanel {
public:
    explicit TDesignSurfaceArea(TWinControl* host);

    // The window the form's window goes in.
    HWND Canvas() { return FCanvas->Handle(); }
    // The canvas reaches to extent (its own coordinates); the scroll bars reach what the area
    // does not show.
    void Fit(SIZE extent);
    // How far the canvas is scrolled.
    POINT Scrolled() const { return FScrolled; }
    // Told after a scroll, so that what is drawn over the form follows it.
    std::function<void()> OnScrolled;

    void Dispatch(void* message) override;

private:
    void ScrollTo(POINT to);
    // A scroll bar's request (SB_LINEDOWN, SB_THUMBTRACK, ...): where it scrolls to.
    int Requested(int bar, int code);

    TPanel* FCanvas; // owned by the area
    SIZE FExtent{};
    POINT FScrolled{};
    bool FFitting = false; // the bars it shows resize the area, which fits again
};
