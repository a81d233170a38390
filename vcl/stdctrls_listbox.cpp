// TListBox: a list in a LISTBOX window.
#include "vcl/control_props.h"
#include "vcl/stdctrls.h"

// Supplies the messages, window class and styles with which TItemsControl keeps its items and
// selection in a LISTBOX window.
static constexpr auto ListBoxProps = JoinProps(std::array<TPropInfo, 1>{TControlProps::Color().WithDefault(clWindow)},
                                               TStandardControlProps::Common(), TStandardControlProps::Events());

const TClassInfo TListBox::StaticClass = {"TListBox", &TItemsControl::StaticClass, &CreateInstance<TListBox>,
                                          ListBoxProps.data(), ListBoxProps.size()};

TListBox::TListBox(TComponent* owner) : TItemsControl(owner) { SetBounds(0, 0, 121, 97); }

const TItemsControl::TListMessages& TListBox::ListMessages() const {
    static const TListMessages messages{LB_ADDSTRING, LB_RESETCONTENT, LB_GETCURSEL, LB_SETCURSEL, LBN_SELCHANGE};
    return messages;
}

void TListBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"LISTBOX");
    params.ExStyle |= WS_EX_CLIENTEDGE;
    // Without LBS_NOTIFY no LBN_SELCHANGE would come and OnChange would stay silent; without
    // LBS_NOINTEGRALHEIGHT the system would cut the height down to whole items.
    params.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
}
