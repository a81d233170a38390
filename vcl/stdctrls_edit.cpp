// TEdit: a text field in an EDIT window.
#include "vcl/control_props.h"
#include "vcl/forms.h"
#include "vcl/shift_state.h"
#include "vcl/stdctrls.h"

// Runs a system EDIT window and keeps the caption in step with it. Text set by code goes from the
// caption to the window through TextChanged; typed text comes back with EN_CHANGE, where Dispatch
// copies it into the caption before OnChange runs. The caption is therefore what a new window
// starts with after RecreateWnd.
static constexpr auto EditProps = JoinProps(
    std::array<TPropInfo, 3>{
        StrProp<&TEdit::Text, &TEdit::SetText>("Text").StoredWhen(
            [](const TObject* o) { return static_cast<const TEdit*>(o)->IsCaptionStored(); }),
        TControlProps::Color().WithDefault(clWindow),
        OrdProp<&TEdit::ReadOnly, &TEdit::SetReadOnly>("ReadOnly", &TypeInfo_Boolean).WithDefault(false)},
    TStandardControlProps::Common(),
    std::array<TPropInfo, 2>{EventProp<&TEdit::OnChange>("OnChange", &TypeInfo_TNotifyEvent),
                             EventProp<&TEdit::OnKeyDown>("OnKeyDown", &TypeInfo_TKeyEvent)},
    TStandardControlProps::Events());

const TClassInfo TEdit::StaticClass = {"TEdit", &TWinControl::StaticClass, &CreateInstance<TEdit>, EditProps.data(),
                                       EditProps.size()};

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    SetTabStop(true);
}

String TEdit::Text() const {
    if (!HandleAllocated()) return Caption();
    HWND window = const_cast<TEdit*>(this)->Handle();
    // One unit more than the length makes room for the terminating null, which the resize cuts off
    // again: for "abc" the buffer holds 4 and the call returns 3. An empty field gives 0 and so an
    // empty string.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, reinterpret_cast<LPWSTR>(text.data()), static_cast<int>(text.size()))));
    return String(text);
}

void TEdit::SetReadOnly(bool v) {
    FReadOnly = v;
    if (HandleAllocated()) SendMessageW(Handle(), EM_SETREADONLY, v, 0);
}

void TEdit::SetMultiLine(bool v) {
    if (v == FMultiLine) return;
    FMultiLine = v;
    // Unlike read-only, which EM_SETREADONLY switches on a live window, ES_MULTILINE counts only
    // when the window is made.
    RecreateWnd();
}

void TEdit::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"EDIT");
    params.ExStyle |= WS_EX_CLIENTEDGE;
    // Without ES_AUTOHSCROLL a multi-line field wraps its text at the right edge.
    params.Style |= FMultiLine ? ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
    if (FReadOnly) params.Style |= ES_READONLY;
}

void TEdit::TextChanged() {
    // While Dispatch takes the window's text, writing it back would move the caret to the start.
    if (!FTaking) TWinControl::TextChanged();
}

void TEdit::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    if (m.Msg == CN_COMMAND && HIWORD(m.WParam) == EN_CHANGE) {
        // The caption follows what was typed, so that it is what a form stores.
        const String typed = Text();
        FTaking = true;
        SetCaption(typed);
        FTaking = false;
        if (OnChange) OnChange(this);
        return;
    }
    if (m.Msg == WM_KEYDOWN && OnKeyDown) {
        WORD key = static_cast<WORD>(m.WParam);
        OnKeyDown(this, key, ShiftFromKeyboard());
        // A zeroed key ends here and the EDIT window does not get the message; another value
        // replaces the pressed key for it.
        if (key == 0) return;
        m.WParam = key;
    }
    TWinControl::Dispatch(message);
}
