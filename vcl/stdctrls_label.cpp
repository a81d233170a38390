// TLabel: static text in a STATIC window.
#include "vcl/control_props.h"
#include "vcl/stdctrls.h"

// Shows the caption through the system's STATIC window class.
static constexpr auto LabelProps = JoinProps(std::array<TPropInfo, 2>{TControlProps::Caption(), TControlProps::Color()},
                                             TStandardControlProps::Common(), TStandardControlProps::Events());

const TClassInfo TLabel::StaticClass = {"TLabel", &TWinControl::StaticClass, &CreateInstance<TLabel>, LabelProps.data(),
                                        LabelProps.size()};

TLabel::TLabel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 65, 17); }

void TLabel::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"STATIC");
    // SS_NOPREFIX shows an ampersand as itself, and SS_NOTIFY lets the window take mouse messages
    // that would otherwise pass through to the parent.
    params.Style |= SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
}
