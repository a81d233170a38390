// What a designer shows over a form in design mode, as rectangles: each control's outline, its
// name and class on a ground of its own, the eight handles of each selected one, the tab order's
// numbers when asked, and the guides and the rubber band of a drag. The design window shows them
// in windows of their own above the form's child windows; `show --screenshot` draws them on the form.
#pragma once
#include <string>
#include <vector>
#include <windows.h>
#include "design_snap.h"

class TControl;
class TWinControl;

// The control's bounds in its form's client coordinates.
RECT DesignBounds(const TControl* control);
// The eight handles around bounds, clockwise from the top left corner, moved inside area (the
// form's client area) where they would stick out of it: a control filling the form keeps all eight.
constexpr int kDesignHandleCount = 8;
RECT DesignHandleRect(const RECT& bounds, int handle, const RECT& area);
// The handle at point, or -1.
int DesignHandleAt(const RECT& bounds, POINT point, const RECT& area);
// The form's client area in its own coordinates.
RECT DesignArea(const TWinControl* form);

// The names' colour, on their own ground.
constexpr COLORREF kDesignLabelColour = RGB(0, 48, 112);

struct TDesignMark {
    RECT Bounds; // the form's client coordinates
    COLORREF Colour;
    std::string Text; // drawn on the colour, or none
    COLORREF TextColour = kDesignLabelColour;
    bool Hollow = false; // a frame of the colour around white
};

// The outlines and names of the form's controls, then the handles of the selected (the first, the
// primary, filled; the others hollow; none for the form). With tabNumbers, each windowed control's
// TabOrder at its top left corner.
std::vector<TDesignMark> DesignMarks(const TWinControl* form, const std::vector<const TControl*>& selected,
                                     bool tabNumbers = false);
// The guides of a drag: lines across the parent's client area at origin (form coordinates).
std::vector<TDesignMark> GuideMarks(const std::vector<TDesignGuide>& guides, POINT origin, SIZE span);
// The rubber band from one corner to the other (form coordinates).
std::vector<TDesignMark> BandMarks(POINT from, POINT to);
// Draws one mark on dc with its top left corner at the origin of dc's coordinates.
void DrawDesignMark(HDC dc, const TDesignMark& mark);
// Draws the marks on the form's window itself, over its children: for a capture of the form alone.
void DrawDesignOverlay(TWinControl* form, const std::vector<const TControl*>& selected);
