// The framework's controls over the system's common controls (comctl32): each registers its
// system class with InitCommonControlsEx before its first window is made.
#pragma once
#include <vector>
#include "vcl/controls.h"
#include <commctrl.h> // after the system header controls.h includes

// A tree of text items in a SysTreeView32 window, each parent shown expanded.
class TTreeView : public TWinControl {
    RTL_CLASS(TTreeView)
public:
    explicit TTreeView(TComponent* owner);
    int Count() const { return static_cast<int>(FItems.size()); }
    const String& Items(int index) const { return FItems.at(static_cast<std::size_t>(index)).Text; }
    // The item an item is under, -1 for one at the root.
    int ParentItem(int index) const { return FItems.at(static_cast<std::size_t>(index)).Parent; }
    // Adds an item as the last under parent (-1: at the root) and returns its index.
    int AddItem(const String& text, int parent = -1);
    void Clear();
    // An item shown in bold: one of several chosen beside the selected one.
    bool Marked(int index) const { return FItems.at(static_cast<std::size_t>(index)).Marked; }
    void SetMarked(int index, bool marked);
    // The selected item, -1 for none.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    // The user selected another item. The items must stay while it runs: the system's tree is
    // still at work on them.
    TNotifyEvent OnChange;
    // OnClick (the control's): the user clicked the item that was selected already, which the
    // system's tree does not tell as a change.
    void Dispatch(void* message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;

private:
    struct TItem {
        String Text;
        int Parent;
        HTREEITEM Handle; // the window's item, while the window is there
        bool Marked = false;
    };
    void Insert(std::size_t index);
    void SelectionChanged(HTREEITEM item);
    void LeftButtonDown(TMessage& m);
    std::vector<TItem> FItems;
    int FItemIndex = -1;
    bool FSetting = false; // the selection changes from the code's side
};
