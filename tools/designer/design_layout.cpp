/*
 * Places controls from their first bounds plus the window's growth, not from where they now stand,
 * so repeated resizing piles up no error.
 */
#include "design_layout.h"
#include <algorithm>
#include "vcl/controls.h"

void TDesignLayout::Add(TControl* control, RECT bounds, unsigned follow) {
    FItems.push_back(TItem{control, bounds, follow});
    control->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
}

void TDesignLayout::Apply(SIZE grown) const {
    const LONG dx = std::max<LONG>(grown.cx, 0), dy = std::max<LONG>(grown.cy, 0);
    for (const TItem& item : FItems) {
        RECT r = item.Bounds;
        // With dx 30, edges 10 and 50 become 10 and 80 under kRight alone, 40 and 80 with kLeft
        // too.
        if (item.Follow & kLeft) r.left += dx;
        if (item.Follow & kRight) r.right += dx;
        if (item.Follow & kTop) r.top += dy;
        if (item.Follow & kBottom) r.bottom += dy;
        item.Control->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}
