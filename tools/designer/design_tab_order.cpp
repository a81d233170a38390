// The tab-order mode: each windowed control shows its TabOrder, and clicking controls in turn
// numbers them 0, 1, 2, ... within their parent, each click one undo step.
#include "design_window.h"
#include "design_overlay.h"
#include "vcl/forms.h"

void TDesignWindow::ToggleTabOrderMode() {
    FTabOrderMode = !FTabOrderMode;
    FNextTabOrder = 0;
    FPalette->Forget();
    SetStatus(FTabOrderMode ? "tab order: click the controls in the order Tab is to reach them (Esc ends)"
                            : "tab order set");
    Refresh();
}

void TDesignWindow::TabOrderClick(POINT p) {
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
    const int order = std::min(FNextTabOrder, hit->Parent()->ControlCount() - 1);
    if (Edit([&] { FDocument->Set(hit, "TabOrder=" + std::to_string(order)); })) ++FNextTabOrder;
}
