// TTreeView: a tree of items in a SysTreeView32 window of comctl32.
#include <windowsx.h>
#include "vcl/comctrls.h"
#include "vcl/dispatch_frame.h"
#include "vcl/control_props.h"
#include "vcl/win32_error.h"

// The clWindow default given for Color is the colour the constructor sets, not the clBtnFace that
// TControl starts with, so change the two together. The array is static because StaticClass keeps
// a pointer to its data.
static constexpr auto TreeViewProps =
    JoinProps(std::array<TPropInfo, 1>{TControlProps::Color().WithDefault(clWindow)}, TStandardControlProps::Common(),
              std::array<TPropInfo, 1>{EventProp<&TTreeView::OnChange>("OnChange", &TypeInfo_TNotifyEvent)},
              TStandardControlProps::Events());

const TClassInfo TTreeView::StaticClass = {"TTreeView", &TWinControl::StaticClass, &CreateInstance<TTreeView>,
                                           TreeViewProps.data(), TreeViewProps.size()};

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

// A parent must already be in the list: with three items, 2 is accepted and 3 throws. So a
// parent's index is always lower than its children's, which CreateWnd relies on.
int TTreeView::AddItem(const String& text, int parent) {
    if (parent < -1 || parent >= Count())
        throw Exception(String("TTreeView::AddItem: no item ") + String(std::to_string(parent)));
    FItems.push_back(TItem{text, parent, nullptr});
    if (HandleAllocated()) Insert(FItems.size() - 1);
    return Count() - 1;
}

void TTreeView::Clear() {
    FItems.clear();
    FItemIndex = -1;
    if (!HandleAllocated()) return;
    // Deleting items can make the tree report a selection change; the flag has SelectionChanged
    // ignore it, so OnChange stays silent.
    FSetting = true;
    SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    FSetting = false;
}

void TTreeView::SetItemIndex(int index) {
    // An index out of range means no selection: with three items, both 3 and -5 become -1.
    index = index >= 0 && index < Count() ? index : -1;
    if (index == FItemIndex) return;
    // Kept even without a window; CreateWnd selects the item once there is one.
    FItemIndex = index;
    if (!HandleAllocated()) return;
    FSetting = true;
    SendMessageW(Handle(), TVM_SELECTITEM, TVGN_CARET,
                 reinterpret_cast<LPARAM>(index < 0 ? nullptr : FItems[static_cast<std::size_t>(index)].Handle));
    FSetting = false;
}

void TTreeView::SetMarked(int index, bool marked) {
    TItem& item = FItems.at(static_cast<std::size_t>(index));
    if (item.Marked == marked) return;
    item.Marked = marked;
    if (!HandleAllocated() || !item.Handle) return;
    TVITEMW state{};
    state.mask = TVIF_HANDLE | TVIF_STATE;
    state.hItem = item.Handle;
    state.state = marked ? TVIS_BOLD : 0;
    // The mask limits the change to the bold bit, so the item's expanded and selected states stay
    // as they are.
    state.stateMask = TVIS_BOLD;
    SendMessageW(Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&state));
}

// The parent's Handle must belong to the present window, so a parent has to be inserted before its
// children.
void TTreeView::Insert(std::size_t index) {
    TItem& item = FItems[index];
    const HTREEITEM parent = item.Parent < 0 ? TVI_ROOT : FItems[static_cast<std::size_t>(item.Parent)].Handle;
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(item.Text.c_str()));
    if (item.Marked) {
        insert.item.mask |= TVIF_STATE;
        insert.item.state = insert.item.stateMask = TVIS_BOLD;
    }
    item.Handle =
        reinterpret_cast<HTREEITEM>(SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // Expanding has no effect on an item without children, so it comes after the insertion.
    if (parent != TVI_ROOT) SendMessageW(Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
}

void TTreeView::CreateParams(TCreateParams& params) {
    // Registers the class in this process once; the later calls find it there.
    static const bool registered = [] {
        const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    // The result is kept for the process: after one failure each later call throws as well,
    // without another try.
    if (!registered) throw Win32Error("InitCommonControlsEx");
    TWinControl::CreateParams(params);
    CreateSubClass(params, WC_TREEVIEWW);
    params.ExStyle |= WS_EX_CLIENTEDGE;
    params.Style |= TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS;
}

void TTreeView::CreateWnd() {
    TWinControl::CreateWnd();
    FSetting = true;
    // Rising index order gives each parent its new handle before a child's Insert reads it.
    for (std::size_t i = 0; i < FItems.size(); ++i) Insert(i);
    if (FItemIndex >= 0)
        SendMessageW(Handle(), TVM_SELECTITEM, TVGN_CARET,
                     reinterpret_cast<LPARAM>(FItems[static_cast<std::size_t>(FItemIndex)].Handle));
    FSetting = false;
}

// Finds the index by the window's handle; a handle that matches no item gives -1, no selection.
void TTreeView::SelectionChanged(HTREEITEM item) {
    if (FSetting) return;
    int index = -1;
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Handle == item) index = static_cast<int>(i);
    if (index == FItemIndex) return;
    // Stored before the event, so that a handler reading ItemIndex sees the new item.
    FItemIndex = index;
    if (OnChange) OnChange(this);
}

// The system's tree runs its own loop until the button is released, and says nothing of a click on
// the selected item: the item under the press, selected before and after, was clicked again.
void TTreeView::LeftButtonDown(TMessage& m) {
    TVHITTESTINFO hit{};
    hit.pt = POINT{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    const auto pressed =
        reinterpret_cast<HTREEITEM>(SendMessageW(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    const auto selected = [&] {
        return pressed && FItemIndex >= 0 && FItems[static_cast<std::size_t>(FItemIndex)].Handle == pressed;
    };
    // TVHT_ONITEM covers an item's icon and label, so a press on its expand button or beside the
    // text does not count as a click on it.
    const bool again = (hit.flags & TVHT_ONITEM) && selected();
    TWinControl::Dispatch(&m);
    // Handlers run during the dispatch may have freed this control, so Destroyed is asked before
    // any member is read. The second selected() then drops the click if the selection has moved or
    // been cleared meanwhile.
    if (again && !TDispatchFrame::Destroyed(this) && selected() && OnClick) OnClick(this);
}

void TTreeView::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    if (m.Msg == WM_LBUTTONDOWN && HandleAllocated()) return LeftButtonDown(m);
    // The code is checked first because only this notification's LParam is read as the larger
    // NMTREEVIEWW; other notifications go on to TWinControl.
    if (m.Msg == CN_NOTIFY && reinterpret_cast<const NMHDR*>(m.LParam)->code == TVN_SELCHANGEDW) {
        SelectionChanged(reinterpret_cast<const NMTREEVIEWW*>(m.LParam)->itemNew.hItem);
        return;
    }
    TWinControl::Dispatch(message);
}
