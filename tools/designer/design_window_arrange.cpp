// The selection's arrangement: aligned, spaced, sized and centred with the primary as the
// reference, and its order among its siblings (Bring to Front, Send to Back), each one undo step.
#include "design_window.h"
#include "design_arrange.h"
#include "vcl/forms.h"

void TDesignWindow::Arrange(int arrangement) {
    const std::vector<TControl*> controls = FSelection.Controls(&Form());
    if (controls.empty()) return;
    std::vector<RECT> bounds;
    for (TControl* c : controls)
        bounds.push_back(RECT{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()});
    // The others on the primary's terms: a control in another parent is placed as if it were beside it.
    const TWinControl* parent = controls.front()->Parent();
    const RECT client = parent ? parent->ClientRect() : RECT{};
    const std::vector<RECT> arranged = Arranged(static_cast<TArrangement>(arrangement), bounds,
                                                SIZE{client.right - client.left, client.bottom - client.top});
    Edit([&] { FSurface->SetBounds(controls, arranged); });
}

void TDesignWindow::ToFront(bool front) {
    const std::vector<TControl*> controls = FSelection.Controls(&Form());
    if (controls.empty()) return;
    std::vector<std::string> names;
    for (TControl* c : controls) names.push_back(NameOf(c));
    Edit([&] {
        // In selection order: the primary ends frontmost (or backmost) of them.
        for (auto at = names.rbegin(); at != names.rend(); ++at) {
            TComponent* c = FDocument->Find(*at);
            front ? FDocument->BringToFront(c) : FDocument->SendToBack(c);
        }
        SetStatus((front ? "brought to front: " : "sent to back: ") + names.front() +
                  (names.size() > 1 ? " and " + std::to_string(names.size() - 1) + " more" : std::string()));
    });
}
