// TItemsControl: the items and the selection that list boxes and drop-down lists share.
#include "vcl/stdctrls.h"

// Holds the items and the selection outside the window, so that they can be set before it exists
// and survive its re-creation. Changes also go to an existing window, through the messages the
// derived class names in ListMessages(). As that method is pure virtual, the class information has
// no instance creator.
const TClassInfo TItemsControl::StaticClass = {"TItemsControl", &TWinControl::StaticClass, nullptr};

TItemsControl::TItemsControl(TComponent* owner) : TWinControl(owner) {
    SetColor(clWindow);
    SetTabStop(true);
}

void TItemsControl::AddItem(const String& item) {
    FItems.push_back(item);
    if (HandleAllocated()) SendMessageW(Handle(), ListMessages().AddString, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void TItemsControl::Clear() {
    FItems.clear();
    FItemIndex = -1;
    if (HandleAllocated()) SendMessageW(Handle(), ListMessages().ResetContent, 0, 0);
}

int TItemsControl::ItemIndex() const {
    if (!HandleAllocated()) return FItemIndex;
    const LRESULT index = SendMessageW(const_cast<TItemsControl*>(this)->Handle(), ListMessages().GetCurSel, 0, 0);
    return index < 0 ? -1 : static_cast<int>(index);
}

void TItemsControl::SetItemIndex(int index) {
    // With 3 items, 0 to 2 are kept and 3 becomes -1, which clears the selection; items must be
    // added before one is selected.
    FItemIndex = index >= 0 && index < Count() ? index : -1;
    if (HandleAllocated()) SendMessageW(Handle(), ListMessages().SetCurSel, static_cast<WPARAM>(FItemIndex), 0);
}

void TItemsControl::CreateWnd() {
    TWinControl::CreateWnd();
    for (const String& item : FItems)
        SendMessageW(Handle(), ListMessages().AddString, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // Comes after the items, as the window refuses an index it has no item for.
    SendMessageW(Handle(), ListMessages().SetCurSel, static_cast<WPARAM>(FItemIndex), 0);
}

void TItemsControl::SelectionChanged() {
    // Saved before the handler runs, so that a window re-created there keeps the choice.
    FItemIndex = ItemIndex();
    if (OnChange) OnChange(this);
}

void TItemsControl::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    if (m.Msg == CN_COMMAND && HIWORD(m.WParam) == ListMessages().SelChange) {
        SelectionChanged();
        return;
    }
    TWinControl::Dispatch(message);
}
