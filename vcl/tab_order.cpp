// Tab order: a container's own tab stops follow it in its place, and Tab moves among the stops
// that can take the focus, around the end.
#include "vcl/tab_order.h"
#include <algorithm>
#include "vcl/controls.h"

namespace {
bool CanTakeFocus(const TWinControl* control, const TWinControl* root) {
    for (const TControl* c = control; c && c != root; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}
} // namespace

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* c : FTabList) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(const TWinControl* current, bool forward) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    const std::size_t count = list.size();
    const auto at = static_cast<std::size_t>(std::find(list.begin(), list.end(), current) - list.begin());
    // From none of them, the first stop forwards and the last backwards.
    const bool none = at == count;
    for (std::size_t step = 1; step <= count; ++step) {
        const std::size_t i =
            forward ? (none ? step - 1 : (at + step) % count) : (none ? count - step : (at + count - step) % count);
        TWinControl* c = list[i];
        if (c->TabStop() && CanTakeFocus(c, this)) return c;
    }
    return nullptr;
}

bool HandleTabKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
    if ((GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) & 0x8000) return false;
    TWinControl* focused = nullptr;
    for (HWND w = message.hwnd; w && !focused; w = GetParent(w)) focused = TWinControl::FindControl(w);
    if (!focused) return false;
    TWinControl* root = focused;
    while (root->Parent()) root = root->Parent();
    if (root->ComponentState().Contains(csDesigning)) return false;
    TWinControl* next = root->FindNextControl(focused, !(GetKeyState(VK_SHIFT) & 0x8000));
    if (!next) return false;
    if (next != focused) next->SetFocus();
    return true;
}
