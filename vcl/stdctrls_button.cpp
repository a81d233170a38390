// TButton: a push button in a BUTTON window.
#include "vcl/control_props.h"
#include "vcl/stdctrls.h"

// Presents the system's push button as a component. The parent window hands a WM_COMMAND back to
// the button as CN_COMMAND, and a BN_CLICKED in it runs OnClick; other messages go on to
// TWinControl.
static constexpr auto ButtonProps = JoinProps(std::array<TPropInfo, 1>{TControlProps::Caption()},
                                              TStandardControlProps::Common(), TStandardControlProps::Events());

const TClassInfo TButton::StaticClass = {"TButton", &TWinControl::StaticClass, &CreateInstance<TButton>,
                                         ButtonProps.data(), ButtonProps.size()};

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TButton::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // Must follow the base call, which resets params as a whole and would wipe what is set here.
    CreateSubClass(params, L"BUTTON");
    params.Style |= BS_PUSHBUTTON;
}

void TButton::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    // The system's notification covers the mouse and the keyboard alike.
    if (m.Msg == CN_COMMAND && HIWORD(m.WParam) == BN_CLICKED) {
        if (OnClick) OnClick(this);
        return;
    }
    TWinControl::Dispatch(message);
}
