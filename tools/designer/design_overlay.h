// What a designer draws over a form in design mode: each control's outline, name and class, and
// the eight handles of the selected one. The design window and `show --screenshot` draw with it.
#pragma once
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
// Draws over the form's window, children included; selected (null for none) gets its handles.
void DrawDesignOverlay(TWinControl* form, const TControl* selected);
