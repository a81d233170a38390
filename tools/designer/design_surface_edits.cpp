// The surface's edits of the selected controls that a key or a command starts: their bounds set,
// nudged a pixel at a time, and removed.
#include <algorithm>
#include "design_selection.h"
#include "design_surface.h"
#include "designer.h"
#include "vcl/forms.h"

void TDesignSurface::SetBounds(const std::vector<TControl*>& controls, const std::vector<RECT>& bounds) {
    for (std::size_t i = 0; i < controls.size(); ++i) Document().SetBounds(controls[i], bounds[i]);
}

void TDesignSurface::Nudge(int dx, int dy, int dw, int dh) {
    const std::vector<TControl*> controls = FSelection.Controls(&Form());
    std::vector<RECT> bounds;
    for (TControl* c : controls)
        bounds.push_back(RECT{c->Left() + dx, c->Top() + dy, c->Left() + dx + std::max(1, c->Width() + dw),
                              c->Top() + dy + std::max(1, c->Height() + dh)});
    FOwner.Edit([&] { SetBounds(controls, bounds); });
}

void TDesignSurface::RemoveSelected() {
    const std::vector<TControl*> controls = FSelection.Controls(&Form());
    if (controls.empty()) return;
    FOwner.Edit([&] {
        std::string names;
        FSelection.Set(&Form());
        // Each once: one that sits inside another selected goes with it.
        std::vector<TControl*> outer;
        for (TControl* c : controls) {
            names += (names.empty() ? "" : ", ") + NameOf(c);
            bool inside = false;
            for (const TControl* p = c->Parent(); p; p = p->Parent())
                inside = inside || std::find(controls.begin(), controls.end(), p) != controls.end();
            if (!inside) outer.push_back(c);
        }
        for (TControl* c : outer) Document().Remove(c);
        FOwner.SetStatus("removed " + names);
    });
}
