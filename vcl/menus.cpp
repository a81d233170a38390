/*
 * Keeps a list of items and builds a fresh system menu from it for each showing, so a changed
 * caption or enabled state needs no syncing. Popup runs OnPopup, fills the menu, waits for the
 * choice and calls that item's OnClick. Removal notices take a departing component out of the list
 * and clear it as popup component.
 */
#include "vcl/menus.h"
#include <algorithm>
#include "vcl/win32_error.h"

const TClassInfo TMenuItem::StaticClass = {"TMenuItem", &TComponent::StaticClass, &CreateInstance<TMenuItem>};
const TClassInfo TPopupMenu::StaticClass = {"TPopupMenu", &TComponent::StaticClass, &CreateInstance<TPopupMenu>};
const TTypeInfo TypeInfo_TPopupMenu = MakeClassType("TPopupMenu", &TPopupMenu::StaticClass);

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner) {}

TMenuItem* TPopupMenu::Add(const String& caption, TNotifyEvent onClick) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    item->OnClick = onClick;
    FItems.push_back(item);
    return item;
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    FItems.erase(std::remove(FItems.begin(), FItems.end(), component), FItems.end());
    if (component == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::SetPopupComponent(TComponent* c) {
    FPopupComponent = c;
    if (c) c->FreeNotification(this);
}

void TPopupMenu::Popup(int x, int y, HWND window) {
    // Runs before the menu is built, so a handler's changes to the items show in this popup.
    if (OnPopup) OnPopup(this);
    HMENU menu = CreatePopupMenu();
    if (!menu) throw Win32Error("CreatePopupMenu");
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        UINT flags = MF_STRING | (FItems[i]->Enabled() ? MF_ENABLED : MF_GRAYED);
        // Ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen: the third item
        // has i = 2, gets id 3 and is found again as FItems[2].
        AppendMenuW(menu, flags, i + 1, reinterpret_cast<LPCWSTR>(FItems[i]->Caption().c_str()));
    }
    if (!window) window = GetActiveWindow();
    // The command comes back as the return value, so no window needs to handle WM_COMMAND.
    UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y, 0, window, nullptr));
    DestroyMenu(menu);
    if (chosen >= 1 && chosen <= FItems.size() && FItems[chosen - 1]->OnClick)
        FItems[chosen - 1]->OnClick(FItems[chosen - 1]);
}
