// The order of a parent's children from bottom to top: the list, and the windows on screen after it.
#include <algorithm>
#include "vcl/controls.h"

void TControl::BringToFront() {
    if (FParent) FParent->MoveControl(this, true);
}

void TControl::SendToBack() {
    if (FParent) FParent->MoveControl(this, false);
}

void TWinControl::MoveControl(TControl* control, bool toFront) {
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end()) return;
    FControls.erase(it);
    if (toFront) {
        control->FChildNumber = FNextChildNumber++;
        FControls.push_back(control);
    } else {
        control->FChildNumber = --FFirstChildNumber;
        FControls.insert(FControls.begin(), control);
    }
    if (auto* wc = dynamic_cast<TWinControl*>(control)) wc->PlaceInZOrder();
    // Aligned siblings take their places in list order, as the stored form reads back.
    if (control->FAlign != alNone) Realign();
}

void TWinControl::PlaceInZOrder() {
    if (!FHandle || !FParent) return;
    // The system puts a new child window behind its siblings; only one with windowed siblings
    // needs a call to find its place: directly behind the nearest sibling listed after it, or on
    // top of them all when none after it has a window.
    const auto& list = FParent->FControls;
    const auto self = std::partition_point(list.begin(), list.end(),
                                           [this](const TControl* c) { return c->FChildNumber < FChildNumber; });
    auto windowOf = [](const TControl* c) {
        auto* wc = dynamic_cast<const TWinControl*>(c);
        return wc ? wc->FHandle : nullptr;
    };
    HWND above = nullptr;
    for (auto it = self + 1; it < list.end() && !above; ++it) above = windowOf(*it);
    if (!above) {
        bool below = std::any_of(list.begin(), self, [&](const TControl* c) { return windowOf(c) != nullptr; });
        if (!below) return;
    }
    SetWindowPos(FHandle, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
