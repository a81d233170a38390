// TCheckBox: a check box in a BUTTON window.
#include "vcl/control_props.h"
#include "vcl/stdctrls.h"

// Keeps the checked state in two places: the window's while it exists, and FChecked. SetChecked
// writes both, a click copies the window's state into FChecked, and CreateWnd hands FChecked to a
// new window, so the state outlives a re-creation.
static constexpr auto CheckBoxProps = JoinProps(
    std::array<TPropInfo, 2>{
        TControlProps::Caption(),
        OrdProp<&TCheckBox::Checked, &TCheckBox::SetChecked>("Checked", &TypeInfo_Boolean).WithDefault(false)},
    TStandardControlProps::Common(), TStandardControlProps::Events());

const TClassInfo TCheckBox::StaticClass = {"TCheckBox", &TWinControl::StaticClass, &CreateInstance<TCheckBox>,
                                           CheckBoxProps.data(), CheckBoxProps.size()};

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

bool TCheckBox::Checked() const {
    if (!HandleAllocated()) return FChecked;
    // The cast is needed because Handle() can make a window and so is not const; here one exists
    // already.
    return SendMessageW(const_cast<TCheckBox*>(this)->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
    FChecked = checked;
    if (HandleAllocated()) SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"BUTTON");
    // An auto check box flips itself before it sends BN_CLICKED, so Dispatch has only to read the
    // new state.
    params.Style |= BS_AUTOCHECKBOX;
}

void TCheckBox::CreateWnd() {
    TWinControl::CreateWnd();
    SetChecked(FChecked);
}

void TCheckBox::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    if (m.Msg == CN_COMMAND && HIWORD(m.WParam) == BN_CLICKED) {
        FChecked = Checked();
        if (OnClick) OnClick(this);
        return;
    }
    TWinControl::Dispatch(message);
}
