// TComboBox: a drop-down list in a COMBOBOX window.
#include <algorithm>
#include "vcl/control_props.h"
#include "vcl/stdctrls.h"

// Wraps the system's drop-down list. Items and selection live in TItemsControl, which reaches the
// COMBOBOX window through the messages ListMessages names. Dispatch holds back selection changes
// while the list is open and compares the selection on closing with the one on opening.
static constexpr auto ComboBoxProps =
    JoinProps(std::array<TPropInfo, 1>{TControlProps::Color().WithDefault(clWindow)}, TStandardControlProps::Common(),
              std::array<TPropInfo, 1>{EventProp<&TComboBox::OnChange>("OnChange", &TypeInfo_TNotifyEvent)},
              TStandardControlProps::Events());

const TClassInfo TComboBox::StaticClass = {"TComboBox", &TItemsControl::StaticClass, &CreateInstance<TComboBox>,
                                           ComboBoxProps.data(), ComboBoxProps.size()};

TComboBox::TComboBox(TComponent* owner) : TItemsControl(owner) { SetBounds(0, 0, 145, 21); }

const TItemsControl::TListMessages& TComboBox::ListMessages() const {
    // The values go by position and must keep the field order of TListMessages.
    static const TListMessages messages{CB_ADDSTRING, CB_RESETCONTENT, CB_GETCURSEL, CB_SETCURSEL, CBN_SELCHANGE};
    return messages;
}

void TComboBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"COMBOBOX");
    params.Style |= CBS_DROPDOWNLIST | WS_VSCROLL;
    // The height is that of the opened list; the closed box takes the font's.
    params.Height = std::max(params.Height, 200);
}

void TComboBox::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    if (m.Msg == CN_COMMAND) {
        switch (HIWORD(m.WParam)) {
        case CBN_DROPDOWN: FDropped = ItemIndex(); return;
        case CBN_SELCHANGE:
            // With the list closed, as when the arrow keys change the item, the base class reports
            // the change at once.
            if (SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0)) return;
            break;
        case CBN_CLOSEUP:
            // Opened on item 2 and closed on item 4, FDropped is 2 and ItemIndex() 4, so the
            // change is reported; closed on 2 again, it is not.
            if (ItemIndex() != FDropped) SelectionChanged();
            FDropped = -1;
            return;
        default: break;
        }
    }
    TItemsControl::Dispatch(message);
}
