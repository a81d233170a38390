/*
 * Draws the designer's dots on a form's bare client surface, once child windows and visible
 * graphic controls are clipped out of the device context.
 */
#include "design_grid.h"
#include <windows.h>
#include "vcl/controls.h"
#include "window_dc.h"

namespace {

constexpr COLORREF kDot = RGB(64, 64, 64);

} // namespace

void DrawDesignGrid(TWinControl* form, int size) {
    if (size < 2 || !form->HandleAllocated()) return;
    const TWindowDC window(form->Handle(), DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
    const HDC dc = window.DC();
    for (int i = 0; i < form->ControlCount(); ++i) {
        const TControl* c = form->Controls(i);
        if (c->Visible() && !dynamic_cast<const TWinControl*>(c))
            ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
    }
    const RECT client = form->ClientRect();
    // Dots start one step in from the edge: size 8 on a client 20 wide gives x = 8 and 16.
    for (int y = size; y < client.bottom; y += size)
        for (int x = size; x < client.right; x += size) SetPixelV(dc, x, y, kDot);
}
