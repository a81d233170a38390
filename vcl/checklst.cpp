// TCheckListBox: an owner-drawn list box with a check box drawn before each item.
#include <windowsx.h>
#include "vcl/control_props.h"
#include "vcl/stdctrls.h"

// Has static storage because StaticClass below keeps a pointer to its data.
static constexpr auto CheckListBoxProps =
    JoinProps(std::array<TPropInfo, 1>{TControlProps::Color().WithDefault(clWindow)}, TStandardControlProps::Common(),
              std::array<TPropInfo, 1>{EventProp<&TCheckListBox::OnClickCheck>("OnClickCheck", &TypeInfo_TNotifyEvent)},
              TStandardControlProps::Events());

const TClassInfo TCheckListBox::StaticClass = {"TCheckListBox", &TListBox::StaticClass, &CreateInstance<TCheckListBox>,
                                               CheckListBoxProps.data(), CheckListBoxProps.size()};

namespace {
constexpr int kBoxWidth = 16; // the check box and its margin, at the left of each item
}

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner) {}

void TCheckListBox::CreateParams(TCreateParams& params) {
    TListBox::CreateParams(params);
    // LBS_HASSTRINGS makes the list box keep the item texts although it is owner-drawn. The
    // drawing requests arrive in Dispatch as CN_DRAWITEM.
    params.Style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
}

// FChecked holds one flag per item at the same index. The flag goes in first, so that it exists if
// adding the item makes the list box draw it.
void TCheckListBox::AddItem(const String& item, bool checked) {
    FChecked.push_back(checked);
    TListBox::AddItem(item);
}

void TCheckListBox::Clear() {
    FChecked.clear();
    TListBox::Clear();
}

void TCheckListBox::SetChecked(int index, bool checked) {
    // `at` throws std::out_of_range for a bad index, including a negative one, which the cast
    // turns into a huge number. OnClickCheck is not called from here, only from Toggle.
    FChecked.at(static_cast<std::size_t>(index)) = checked;
    Invalidate();
}

void TCheckListBox::Toggle(int index) {
    // ItemIndex() can be -1 when nothing is selected, and a click can hit an empty list; both end
    // here.
    if (index < 0 || index >= Count()) return;
    SetChecked(index, !Checked(index));
    if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::DrawItem(const DRAWITEMSTRUCT& item) {
    // An item number of -1 is how an empty list box asks for its focus to be drawn, so there is no
    // item to look up.
    if (item.itemID == static_cast<UINT>(-1) || static_cast<int>(item.itemID) >= Count()) return;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // With the item's left edge at 0, the box spans 2 to 14 and the text starts at 18.
    RECT box{item.rcItem.left + 2, item.rcItem.top + 1, item.rcItem.left + kBoxWidth - 2, item.rcItem.bottom - 1};
    DrawFrameControl(item.hDC, &box, DFC_BUTTON,
                     DFCS_BUTTONCHECK | (Checked(static_cast<int>(item.itemID)) ? DFCS_CHECKED : 0));
    RECT text = item.rcItem;
    text.left += kBoxWidth + 2;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const String& caption = Items(static_cast<int>(item.itemID));
    // DT_NOPREFIX draws an "&" in the caption as it is instead of underlining the next letter.
    DrawTextW(item.hDC, reinterpret_cast<LPCWSTR>(caption.c_str()), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCheckListBox::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    switch (m.Msg) {
    case CN_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam));
        m.Result = TRUE;
        return;
    case WM_LBUTTONDOWN: {
        // The list box handles the click itself first, so its own work is done before OnClickCheck
        // runs.
        TListBox::Dispatch(message);
        const LRESULT hit = SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, m.LParam);
        // The low word is the item nearest the point and the high word is nonzero outside the
        // client area. With a width of 16, x from 0 to 15 toggles the box and 16 onwards only
        // selects.
        if (HIWORD(hit) == 0 && GET_X_LPARAM(m.LParam) < kBoxWidth) Toggle(LOWORD(hit));
        return;
    }
    case WM_KEYDOWN:
        if (m.WParam == VK_SPACE) {
            Toggle(ItemIndex());
            // Space is used up here and does not reach the base class; other keys do.
            return;
        }
        break;
    default: break;
    }
    TListBox::Dispatch(message);
}
