// What a designer draws over a form in design mode: each control's outline, name and class, and
// the eight handles of each selected one, the tab order's numbers when asked. The design window and `show --screenshot`
// draw with it.
#pragma once
#include <vector>
#include <windows.h>

class TControl;
class TWinControl;

// The control's bounds in its form's client coordinates.
RECT DesignBounds(const TControl* control);
// The eight handles around bounds, clockwise from the top left corner.
constexpr int kDesignHandleCount = 8;
RECT DesignHandleRect(const RECT& bounds, int handle);
// The handle at point, or -1.
int DesignHandleAt(const RECT& bounds, POINT point);
// Draws over the form's window, children included; the selected get their handles, the first
// (the primary) in black, the others hollow. With tabNumbers, each windowed control shows its
// TabOrder.
void DrawDesignOverlay(TWinControl* form, const std::vector<const TControl*>& selected, bool tabNumbers = false);
