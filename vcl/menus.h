// A popup menu: a list of items shown at a screen point, the chosen item's OnClick fired.
#pragma once
#include <vector>
#include <windows.h>
#include "rtl/component.h"

class TMenuItem : public TComponent {
    RTL_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* owner);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& caption) { FCaption = caption; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    TNotifyEvent OnClick;

private:
    String FCaption;
    bool FEnabled = true;
};

class TPopupMenu : public TComponent {
    RTL_CLASS(TPopupMenu)
public:
    explicit TPopupMenu(TComponent* owner);

    // The items, in menu order; the menu owns them.
    TMenuItem* Add(const String& caption, TNotifyEvent onClick = {});
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems[static_cast<std::size_t>(index)]; }

    // The component the menu was last shown for (set by a control before it shows the menu).
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* c);

    // Shows the menu at a screen point for the given owner window (the active window when null)
    // and fires the chosen item's OnClick.
    void Popup(int x, int y, HWND window = nullptr);
    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::vector<TMenuItem*> FItems;
    TComponent* FPopupComponent = nullptr;
};

extern const TTypeInfo TypeInfo_TPopupMenu;
