// TWinControl: the window made on demand, the one window procedure, bounds from the window,
// alignment of the children, focus and the mouse messages only a window has.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <windowsx.h>
#include "vcl/controls.h"
#include "vcl/design.h"
#include "vcl/dispatch_frame.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/shift_state.h"
#include "vcl/win32_error.h"
#include "vcl/window_class.h"

const TClassInfo TWinControl::StaticClass = {"TWinControl", &TControl::StaticClass, &CreateInstance<TWinControl>};

namespace {
// The control whose CreateWindowExA is running; its window's first message attaches it.
thread_local TWinControl* g_creating = nullptr;

// Sets a control's flag for a scope and gives it back its former value after, unless a handler
// destroyed the control meanwhile.
class TBoundsKnown {
public:
    TBoundsKnown(const TControl* control, bool& flag) : FControl(control), FFlag(flag), FFormer(flag) { flag = true; }
    ~TBoundsKnown() {
        if (!TDispatchFrame::Destroyed(FControl)) FFlag = FFormer;
    }
    TBoundsKnown(const TBoundsKnown&) = delete;
    TBoundsKnown& operator=(const TBoundsKnown&) = delete;

private:
    const TControl* FControl;
    bool& FFlag;
    bool FFormer;
};

// Every ANSI code page holds ASCII as it is: such a text loses nothing on the way through it.
bool IsAscii(const String& text) {
    return std::all_of(text.Data().begin(), text.Data().end(), [](char16_t c) { return c < 0x80; });
}

// A control's notification to its parent goes back to the control as CN_BASE + message.
bool ReflectToChild(TMessage& m) {
    HWND child = m.Msg == WM_DRAWITEM ? reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam)->hwndItem
                 : m.Msg == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(m.LParam)->hwndFrom
                                      : reinterpret_cast<HWND>(m.LParam);
    TWinControl* control = TWinControl::FindControl(child);
    if (!control) return false;
    TMessage reflected{CN_BASE + m.Msg, m.WParam, m.LParam, 0};
    control->Dispatch(&reflected);
    m.Result = reflected.Result;
    return true;
}
} // namespace

// Children keep their order from bottom to top, each with a number rising towards the front: the
// ones there now are those numbered below the next number, and those still to come are found again
// by number after a step freed, added or moved children, without a copy of the list.
template <class F> void TWinControl::ForEachChild(F&& step) {
    const std::uint64_t end = FNextChildNumber;
    std::uint64_t next = 0; // the lowest number not visited yet
    const auto& list = FControls;
    for (std::size_t i = 0;;) {
        const bool inPlace = i <= list.size() && (i == 0 || list[i - 1]->FChildNumber < next) &&
                             (i == list.size() || list[i]->FChildNumber >= next);
        if (!inPlace)
            i = static_cast<std::size_t>(
                std::partition_point(list.begin(), list.end(),
                                     [next](const TControl* c) { return c->FChildNumber < next; }) -
                list.begin());
        if (i == list.size() || list[i]->FChildNumber >= end) return;
        TControl* c = list[i++];
        next = c->FChildNumber + 1;
        step(c);
    }
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FFont(new TFont) {
    FFont->OnChange = TNotifyEvent::Bind<&TWinControl::FontChanged>(this);
}

TWinControl::~TWinControl() {
    // Normally gone in Destroying already; this is the last resort.
    DestroyHandle();
    for (TControl* c : FControls) c->FParent = nullptr;
    FControls.clear();
    FTabList.clear();
    delete FFont;
}

void TWinControl::Destroying() {
    // The window first: it takes the children's windows with it, each child still whole for its
    // WM_DESTROY, behind a parent the system hid first. Child by child, each destruction would
    // have the system expose its siblings again.
    DestroyHandle();
    TControl::Destroying();
}

TWinControl* TWinControl::FindControl(HWND window) {
    if (!window) return nullptr;
    // Only windows of our class procedure carry a control in their user data.
    // Asked in the class's own character set, which gives the procedure itself rather than a thunk.
    if (reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC)) != &TWinControl::WindowProc) return nullptr;
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK TWinControl::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!control && g_creating) {
        control = g_creating;
        g_creating = nullptr;
        control->FHandle = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    }
    if (!control) return DefWindowProcA(hwnd, msg, wparam, lparam);
    TMessage message{msg, wparam, lparam, 0};
    TDispatchFrame frame(control);
    try {
        if (!DesignMessage(control, message)) control->Dispatch(&message);
    } catch (...) {
        // Nothing may unwind through the system's frames. A control its handler freed is no
        // sender to hand on.
        Application->HandleException(TDispatchFrame::Destroyed(control) ? nullptr : control);
    }
    if (TDispatchFrame::Destroyed(control)) return message.Result;
    if (msg == WM_NCDESTROY) {
        // The system forgets the window and its data now: nothing to clear there.
        if (control->FHandle == hwnd) control->FHandle = nullptr;
    }
    return message.Result;
}

HWND TWinControl::Handle() {
    if (!FHandle) CreateHandle();
    return FHandle;
}

void TWinControl::CreateHandle() {
    // The parent's window first; making it may already have made ours, or failed to, which is
    // then the caller's to see rather than the application's.
    if (FParent && !FParent->FHandle) {
        std::exception_ptr failure;
        FCreationFailure = &failure;
        try {
            FParent->HandleNeeded();
        } catch (...) {
            FCreationFailure = nullptr;
            throw;
        }
        FCreationFailure = nullptr;
        if (failure) std::rethrow_exception(failure);
    }
    if (FHandle) return;
    {
        TBoundsKnown known(this, FBoundsKnown);
        CreateWnd();
    }
    PlaceInZOrder();
    UpdateBoundsFromWindow();
    ForEachChild([](TControl* c) {
        auto* wc = dynamic_cast<TWinControl*>(c);
        if (!wc) return;
        // One child that fails (its handler raised, the system refused its window) costs its
        // siblings nothing: the application is told, as for a failed message, and the child
        // makes its window when it is next needed or re-created.
        TDispatchFrame frame(wc);
        try {
            wc->HandleNeeded();
        } catch (...) {
            const bool destroyed = TDispatchFrame::Destroyed(wc);
            if (!destroyed && wc->FCreationFailure) {
                *wc->FCreationFailure = std::current_exception();
                return;
            }
            Application->HandleException(destroyed ? nullptr : wc);
        }
    });
    Realign();
}

void TWinControl::CreateParams(TCreateParams& params) {
    params = TCreateParams{};
    FCreateCaption = Caption().ToAnsi();
    params.Caption = FCreateCaption.c_str();
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (Visible()) params.Style |= WS_VISIBLE;
    if (!Enabled()) params.Style |= WS_DISABLED;
    if (FTabStop) params.Style |= WS_TABSTOP;
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    params.WndParent = FParent ? FParent->FHandle : FParentWindow;
    params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    params.WindowClass.lpfnWndProc = &TWinControl::WindowProc;
    params.WindowClass.hInstance = FrameworkInstance();
    params.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    params.WindowClass.hbrBackground = nullptr; // WM_ERASEBKGND erases with the control's colour
    lstrcpynA(params.WinClassName, ClassName(), sizeof params.WinClassName);
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) && !params.WndParent)
        throw Exception(String("Control '") + Name() + String("' has no parent window"));
    const char* className = RegisterWindowClass(params);
    g_creating = this;
    // Some refusals set no code; one left from before would name the wrong fault.
    SetLastError(ERROR_SUCCESS);
    HWND window =
        CreateWindowExA(params.ExStyle, className, params.Caption, params.Style, params.X, params.Y, params.Width,
                        params.Height, params.WndParent, nullptr, params.WindowClass.hInstance, params.Param);
    DWORD error = GetLastError();
    g_creating = nullptr;
    // Without a code (its first messages refused it, or the system had no display to put it on)
    // only the control and its class tell which window it was.
    if (!window)
        throw Exception(String("Control '") + Name() + String("' (window class ") + String(className) + String("): ") +
                        Win32Error("CreateWindowExA", error).Message());
    // A system control draws its text in the control's font.
    if (FDefWndProc) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), FALSE);
    // CreateWindowExA took the caption through the ANSI code page; give the window what was lost.
    if (params.Caption == FCreateCaption.c_str() && !IsAscii(Caption()) &&
        String::FromAnsi(FCreateCaption) != Caption())
        SetWindowTextW(window, reinterpret_cast<LPCWSTR>(Caption().c_str()));
}

void TWinControl::DestroyWnd() {
    if (FHandle) DestroyWindow(FHandle);
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    DestroyWnd();
    if (!FHandle) return; // cleared by WM_NCDESTROY
    // Not destroyed (a window of another thread): at least it no longer reaches this object.
    SetWindowLongPtrA(FHandle, GWLP_USERDATA, 0);
    FHandle = nullptr;
}

void TWinControl::RecreateWnd() {
    // A control that has a window gets a new one, and so does a child whose parent's creation
    // failed to make its window; the others make theirs when needed.
    if (!FHandle) {
        if (FParent && FParent->FHandle && !ComponentState().Contains(csLoading)) HandleNeeded();
        return;
    }
    DestroyHandle();
    HandleNeeded();
}

void TWinControl::SetParentWindow(HWND window) {
    if (window == FParentWindow) return;
    FParentWindow = window;
    if (FHandle && !FParent) {
        DestroyHandle();
        if (window) HandleNeeded();
    }
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // A child window has them already (aligning sets every child's bounds again): asking the
    // system to move it where it is would only cost a call.
    if (FHandle && FParent && left == Left() && top == Top() && width == Width() && height == Height()) return;
    if (FHandle) {
        // The bounds follow from WM_WINDOWPOSCHANGED.
        SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    TControl::SetBounds(left, top, width, height);
}

void TWinControl::UpdateBoundsFromWindow() {
    if (!FHandle || IsIconic(FHandle)) return;
    RECT r;
    GetWindowRect(FHandle, &r);
    HWND parent = (GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD) ? GetParent(FHandle) : nullptr;
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    BoundsChanged(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

RECT TWinControl::ClientRect() const {
    RECT r{0, 0, Width(), Height()};
    if (FHandle) GetClientRect(FHandle, &r);
    return r;
}

void TWinControl::Realign() {
    const TComponentState state = ComponentState();
    if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
    if (FAligning) {
        FRealignPending = true;
        return;
    }
    FAligning = true;
    try {
        // A child's Resize may free, add or realign children meanwhile: then align again, a few
        // passes at most, so that handlers that keep changing sizes cannot loop forever.
        for (int pass = 0; pass < 4; ++pass) {
            FRealignPending = false;
            AlignChildren();
            if (!FRealignPending) break;
        }
    } catch (...) {
        FAligning = false;
        throw;
    }
    FAligning = false;
}

void TWinControl::AlignChildren() {
    RECT r = ClientRect();
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        ForEachChild([&](TControl* c) {
            if (c->FAlign != align || !c->FVisible) return;
            int w = std::max(0, static_cast<int>(r.right - r.left));
            int h = std::max(0, static_cast<int>(r.bottom - r.top));
            switch (align) {
            case alTop:
                c->SetBounds(r.left, r.top, w, c->Height());
                r.top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.left, r.bottom - c->Height(), w, c->Height());
                r.bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.left, r.top, c->Width(), h);
                r.left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.right - c->Width(), r.top, c->Width(), h);
                r.right -= c->Width();
                break;
            default: c->SetBounds(r.left, r.top, w, h); break;
            }
        });
    }
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Read into a parent that has its window: made now, as placing it there would have made it.
    if (!FHandle && FParent && FParent->FHandle) HandleNeeded();
    Realign();
}

void TWinControl::InsertControl(TControl* control) {
    control->FChildNumber = FNextChildNumber++;
    FControls.push_back(control);
    control->FParent = this;
    if (control->FParentShowHint) control->FShowHint = ShowHint();
    if (auto* wc = dynamic_cast<TWinControl*>(control)) {
        int pending = wc->FTabOrder;
        FTabList.push_back(wc);
        if (pending >= 0) wc->SetTabOrder(pending);
        if (wc->FParentFont) wc->SetParentFont(true);
        if (wc->FHandle) {
            if (FHandle) {
                ::SetParent(wc->FHandle, FHandle);
                wc->PlaceInZOrder();
            } else {
                wc->DestroyHandle();
            }
        } else if (FHandle && !wc->ComponentState().Contains(csLoading)) {
            wc->HandleNeeded();
        }
    }
    if (control->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* control) {
    // Searched from the end: an owner frees what it owns last first.
    auto it = std::find(FControls.rbegin(), FControls.rend(), control);
    if (it == FControls.rend()) return;
    FControls.erase(std::next(it).base());
    control->FParent = nullptr;
    if (auto* wc = dynamic_cast<TWinControl*>(control)) {
        wc->FTabOrder = -1;
        if (auto tab = std::find(FTabList.rbegin(), FTabList.rend(), wc); tab != FTabList.rend())
            FTabList.erase(std::next(tab).base());
        wc->DestroyHandle();
    }
    if (control->FAlign != alNone) Realign();
}

int TWinControl::TabOrder() const {
    if (!FParent) return FTabOrder;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!FParent) {
        // Applied once the control is placed on a parent.
        FTabOrder = order;
        return;
    }
    auto& list = FParent->FTabList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    std::size_t at = order < 0 ? list.size() : std::min(list.size(), static_cast<std::size_t>(order));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
    FTabOrder = -1;
}

void TWinControl::FontChanged(TObject*) {
    if (!FCopyingParentFont) FParentFont = false;
    if (FDefWndProc && FHandle) SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), TRUE);
    ForEachChild([](TControl* c) {
        if (auto* wc = dynamic_cast<TWinControl*>(c); wc && wc->FParentFont) wc->SetParentFont(true);
    });
    Invalidate();
}

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::SetFocus() { ::SetFocus(Handle()); }

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

void TWinControl::VisibleChanged() {
    if (FHandle) ShowWindow(FHandle, Visible() ? SW_SHOWNA : SW_HIDE);
    else if (Visible() && FParent && FParent->FHandle) HandleNeeded();
}

void TWinControl::EnabledChanged() {
    if (FHandle) EnableWindow(FHandle, Enabled());
}

void TWinControl::TextChanged() {
    if (FHandle) SetWindowTextW(FHandle, reinterpret_cast<LPCWSTR>(Caption().c_str()));
    Invalidate();
}

void TWinControl::GetChildren(std::vector<TComponent*>& children, TComponent* root) {
    // Child controls belong inside their parent's block; a root also lists what it owns without a parent.
    for (TControl* c : FControls)
        if (c->Owner() == root) children.push_back(c);
    if (root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent()) children.push_back(Components(i));
}

void TWinControl::DefaultHandler(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    // The windows are Unicode: their messages carry wide text.
    if (!FHandle) m.Result = 0;
    else if (FDefWndProc) m.Result = CallWindowProcW(FDefWndProc, FHandle, m.Msg, m.WParam, m.LParam);
    else m.Result = DefWindowProcW(FHandle, m.Msg, m.WParam, m.LParam);
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
    // The message carries the final place, relative to the parent's client area (the screen for a
    // top-level window), as a read-back would give it.
    const auto& pos = *reinterpret_cast<const WINDOWPOS*>(message.LParam);
    const UINT unchanged = pos.flags & (SWP_NOMOVE | SWP_NOSIZE);
    if (unchanged != (SWP_NOMOVE | SWP_NOSIZE) && !IsIconic(FHandle)) {
        const bool moved = !(unchanged & SWP_NOMOVE), sized = !(unchanged & SWP_NOSIZE);
        BoundsChanged(moved ? pos.x : Left(), moved ? pos.y : Top(), sized ? pos.cx : Width(),
                      sized ? pos.cy : Height());
        if (TDispatchFrame::Destroyed(this)) return;
    }
    TBoundsKnown known(this, FBoundsKnown);
    TControl::Dispatch(&message);
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
    auto dc = reinterpret_cast<HDC>(message.WParam);
    RECT r;
    GetClientRect(FHandle, &r);
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    message.Result = 1;
}

void TWinControl::WMMouseMove(TMessage& message) {
    if (!FMouseInside) {
        FMouseInside = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, FHandle, 0};
        TrackMouseEvent(&track);
        if (OnMouseEnter) OnMouseEnter(this);
    }
    TControl::Dispatch(&message);
}

void TWinControl::WMMouseWheel(TMessage& message) {
    const TShiftState shift = ShiftFromMouseKeys(GET_KEYSTATE_WPARAM(message.WParam));
    int delta = GET_WHEEL_DELTA_WPARAM(message.WParam);
    POINT pos{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, delta, pos, handled);
    if (TDispatchFrame::Destroyed(this)) return;
    if (!handled) {
        if (delta > 0 && OnMouseWheelUp) OnMouseWheelUp(this, shift, pos, handled);
        if (delta < 0 && OnMouseWheelDown) OnMouseWheelDown(this, shift, pos, handled);
    }
    if (handled) message.Result = 0;
    else TControl::Dispatch(&message);
}

void TWinControl::WMMouseActivate(TMessage& message) {
    TMouseActivate activate = maDefault;
    if (OnMouseActivate) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(FHandle, &p);
        UINT button = HIWORD(message.LParam);
        TMouseButton mb = button == WM_RBUTTONDOWN ? mbRight : button == WM_MBUTTONDOWN ? mbMiddle : mbLeft;
        OnMouseActivate(this, mb, ShiftFromKeyboard(), p.x, p.y, static_cast<short>(LOWORD(message.LParam)), activate);
    }
    static const LRESULT results[] = {0, MA_ACTIVATE, MA_ACTIVATEANDEAT, MA_NOACTIVATE, MA_NOACTIVATEANDEAT};
    if (activate == maDefault) TControl::Dispatch(&message);
    else message.Result = results[activate];
}

void TWinControl::WMContextMenu(TMessage& message) {
    TPopupMenu* menu = PopupMenu();
    if (!menu) {
        TControl::Dispatch(&message);
        return;
    }
    POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    if (p.x == -1 && p.y == -1) {
        // From the keyboard: below the control's centre.
        p = POINT{Width() / 2, Height() / 2};
        ClientToScreen(FHandle, &p);
    }
    menu->SetPopupComponent(this);
    menu->Popup(p.x, p.y, FHandle);
    message.Result = 0;
}

void TWinControl::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    switch (m.Msg) {
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
    case WM_SIZE:
    case WM_MOVE:
        if (!FBoundsKnown) UpdateBoundsFromWindow();
        break;
    case WM_ERASEBKGND: WMEraseBkgnd(m); return;
    case WM_SETFOCUS:
        if (OnEnter) OnEnter(this);
        break;
    case WM_KILLFOCUS:
        if (OnExit) OnExit(this);
        break;
    case WM_MOUSEMOVE: WMMouseMove(m); return;
    case WM_MOUSELEAVE:
        FMouseInside = false;
        if (OnMouseLeave) OnMouseLeave(this);
        break;
    case WM_MOUSEWHEEL: WMMouseWheel(m); return;
    case WM_MOUSEACTIVATE: WMMouseActivate(m); return;
    case WM_CONTEXTMENU: WMContextMenu(m); return;
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_NOTIFY:
        if (ReflectToChild(m)) return;
        break;
    default: break;
    }
    TControl::Dispatch(message);
}
