// TCustomForm: a top-level window, loaded from the text form format.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "rtl/form_reader.h"
#include "vcl/control_props.h"
#include "vcl/forms.h"
#include "vcl/shift_state.h"

const TTypeInfo TypeInfo_TKeyEvent = MakeMethodType("TKeyEvent");

static const TPropInfo FormProps[] = {
    TControlProps::Caption(),
    OrdProp<&TCustomForm::ClientHeight, &TCustomForm::SetClientHeight>("ClientHeight", &TypeInfo_Integer),
    OrdProp<&TCustomForm::ClientWidth, &TCustomForm::SetClientWidth>("ClientWidth", &TypeInfo_Integer),
    TControlProps::Color(),
    TControlProps::Enabled(),
    TWinControlProps::Font(),
    TControlProps::PopupMenu(),
    TControlProps::ShowHint(),
    OrdProp<&TControl::Visible, &TControl::SetVisible>("Visible", &TypeInfo_Boolean).WithDefault(false),
    TControlProps::OnClick(),
    EventProp<&TCustomForm::OnCreate>("OnCreate", &TypeInfo_TNotifyEvent),
    TControlProps::OnDblClick(),
    EventProp<&TCustomForm::OnDestroy>("OnDestroy", &TypeInfo_TNotifyEvent),
    EventProp<&TCustomForm::OnKeyDown>("OnKeyDown", &TypeInfo_TKeyEvent),
    TControlProps::OnMouseDown(),
    TControlProps::OnMouseMove(),
    TControlProps::OnMouseUp(),
    TControlProps::OnMouseWheel(),
};

// The null creator means the class cannot be made by reference: CreateDesignComponent throws for
// it, whereas TForm has a creator.
const TClassInfo TCustomForm::StaticClass = {"TCustomForm", &TWinControl::StaticClass, nullptr};
const TClassInfo TForm::StaticClass = {"TForm", &TCustomForm::StaticClass, &CreateInstance<TForm>, FormProps,
                                       sizeof FormProps / sizeof FormProps[0]};

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
}

// Called here because the base destructors no longer reach this class's override.
TCustomForm::~TCustomForm() { Destroying(); }

void TCustomForm::Destroying() {
    if (!ComponentState().Contains(csDestroying) && OnDestroy) {
        // This also runs from the destructor, where an escaping exception would terminate the
        // program, so it is reported to the application instead.
        try {
            OnDestroy(this);
        } catch (...) { Application->HandleException(this); }
    }
    TWinControl::Destroying();
}

// VisibleChanged does nothing while csLoading is set. A Visible value read from the form text
// therefore takes effect here, once the properties and children are in place.
void TCustomForm::Loaded() {
    TWinControl::Loaded();
    if (Visible()) VisibleChanged();
}

// The result of the load is ignored on purpose of the rule that a form without a resource is
// valid; OnCreate then runs on the form as constructed.
void TCustomForm::AfterConstruction() {
    LoadFromResource(ClassName());
    if (OnCreate) OnCreate(this);
}

void TCustomForm::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // Assigned rather than combined, so no style bit from the base remains. WindowRectFor assumes
    // the same WS_OVERLAPPEDWINDOW frame, so the two must change together.
    params.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (Visible() ? WS_VISIBLE : 0) | (Enabled() ? 0 : WS_DISABLED);
    params.WndParent = nullptr;
}

RECT TCustomForm::WindowRectFor(const RECT& client) const {
    RECT r = client;
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return r;
}

// With a window, the frame is the outer size less the client area. Without one, an empty client
// rectangle is grown by the frame: a result of (-8, -31) to (8, 8) gives 16 by 39.
SIZE TCustomForm::FrameSize() const {
    if (HandleAllocated()) {
        RECT client = TWinControl::ClientRect();
        return SIZE{Width() - client.right, Height() - client.bottom};
    }
    RECT frame = WindowRectFor(RECT{0, 0, 0, 0});
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

RECT TCustomForm::ClientRect() const {
    if (HandleAllocated()) return TWinControl::ClientRect();
    // Without a window: the bounds less the frame a window of this style would have.
    SIZE frame = FrameSize();
    // Clamped at zero: a form 10 wide with a frame of 16 reports a client width of 0, not -6.
    return RECT{0, 0, std::max(0L, Width() - frame.cx), std::max(0L, Height() - frame.cy)};
}

int TCustomForm::ClientWidth() const { return ClientRect().right; }
int TCustomForm::ClientHeight() const { return ClientRect().bottom; }

// With a frame 16 wide, a client width of 300 sets the form's width to 316; position and height
// stay.
void TCustomForm::SetClientWidth(int width) { SetBounds(Left(), Top(), width + FrameSize().cx, Height()); }

void TCustomForm::SetClientHeight(int height) { SetBounds(Left(), Top(), Width(), height + FrameSize().cy); }

void TCustomForm::VisibleChanged() {
    if (ComponentState().Contains(csLoading)) return;
    // Showing asks for Handle(), which makes the window if needed, while hiding acts only on a
    // window that already exists.
    if (Visible()) ShowWindow(Handle(), SW_SHOW);
    else if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

void TCustomForm::Show() {
    SetVisible(true);
    SetForegroundWindow(Handle());
}

// With a window, the request goes through WM_CLOSE and is handled in Dispatch before SendMessageA
// returns. Without one, the same two steps are done directly, so a change to either path belongs
// in both.
void TCustomForm::Close() {
    if (HandleAllocated()) {
        SendMessageA(Handle(), WM_CLOSE, 0, 0);
        return;
    }
    SetVisible(false);
    if (Application->MainForm() == this) Application->Terminate();
}

void TCustomForm::LoadFromText(const std::string& text) { ReadComponentFromText(text, this); }

void TCustomForm::LoadFromFile(const String& path) {
    // Through a wide path: a file name outside the ANSI code page still opens.
    std::ifstream in(std::filesystem::path(path.Data()), std::ios::binary);
    if (!in) throw EReadError(String("Cannot open form file ") + path);
    std::ostringstream text;
    // An empty file only sets the fail bit on text, so LoadFromText then receives an empty string.
    text << in.rdbuf();
    LoadFromText(text.str());
}

bool TCustomForm::LoadFromResource(const char* name, HMODULE module) {
    if (!module) module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    // A missing resource is an ordinary result, while one that is found but cannot be loaded
    // throws.
    if (!resource) return false;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw EReadError(String("Cannot load the form resource ") + String(name));
    // Resource data has no terminating null, so the length must come from SizeofResource.
    LoadFromText(std::string(static_cast<const char*>(data), SizeofResource(module, resource)));
    return true;
}

void TCustomForm::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    switch (m.Msg) {
    // Not passed on to the base, since the default handling of WM_CLOSE destroys the window and
    // the form is only to be hidden.
    case WM_CLOSE:
        // Closing hides the form; the main form's close ends the application as well.
        SetVisible(false);
        if (Application->MainForm() == this) Application->Terminate();
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKeyDown) {
            // The handler may change this copy. Zero stops the message here, and another value is
            // written back to WParam: turning VK_RETURN into VK_TAB makes the base see a Tab.
            WORD key = static_cast<WORD>(m.WParam);
            OnKeyDown(this, key, ShiftFromKeyboard());
            if (key == 0) return; // the handler took the key
            m.WParam = key;
        }
        break;
    default: break;
    }
    TWinControl::Dispatch(message);
}
