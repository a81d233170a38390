// The tab-order mode: each windowed control shows its TabOrder, and clicking controls in turn
// numbers them 0, 1, 2, ... within their parent, each click one undo step.
#include <algorithm>
#include "design_overlay.h"
#include "design_palette.h"
#include "design_surface.h"
#include "designer.h"
#include "vcl/forms.h"

void TDesignSurface::ToggleTabOrderMode() {
    FTabOrderMode = !FTabOrderMode;
    FNextTabOrder.clear();
    FPalette.Forget();
    FOwner.SetStatus(FTabOrderMode ? "tab order: click the controls in the order Tab is to reach them (Esc ends)"
                                   : "tab order set");
    FOwner.Refresh();
}

void TDesignSurface::Reset() {
    FTabOrderMode = false;
    FNextTabOrder.clear();
}

void TDesignSurface::TabOrderClick(POINT p) {
    // The windowed control under the mouse, the deepest there is.
    TWinControl* hit = nullptr;
    for (TWinControl* container = &Form(); container;) {
        TWinControl* inner = nullptr;
        for (int i = container->ControlCount(); i-- > 0 && !inner;) {
            auto* c = dynamic_cast<TWinControl*>(container->Controls(i));
            if (!c || !c->Visible()) continue;
            const RECT r = DesignBounds(c);
            if (PtInRect(&r, p)) inner = c;
        }
        if (inner) hit = inner;
        container = inner;
    }
    if (!hit) return;
    // Each parent counts its own: the first click among a panel's controls is its 0. By name, as
    // an edit may read the form anew.
    int& next = FNextTabOrder[NameOf(hit->Parent())];
    const int order = std::min(next, hit->Parent()->ControlCount() - 1);
    if (FOwner.Edit([&] { Document().Set(hit, "TabOrder=" + std::to_string(order)); })) ++next;
}
