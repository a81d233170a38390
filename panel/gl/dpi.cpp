// The display's dots per inch for the panel's window. GetDpiForWindow and GetDpiForSystem are newer
// than Windows 7: they are looked up at run time, and where they are missing the figure is
// LOGPIXELSX of the panel's device context (of the screen's before there is one).
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/panel_features.h"

namespace {

// A user32 function that may be missing, looked up each time: cheap, and nothing to keep.
template <class Function> Function User32Function(const char* name) {
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    // Through void(*)(), which converts to every function pointer without a warning.
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name))) : nullptr;
}

UINT DeviceContextDpi(HDC dc) {
    const HDC screen = dc ? nullptr : GetDC(nullptr);
    const HDC asked = dc ? dc : screen;
    const int dpi = asked ? GetDeviceCaps(asked, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

// Dots per inch of a window (the system's when there is none), 96 when the system gives none.
UINT WindowDpi(HWND window, HDC dc) {
    using TForWindow = UINT(WINAPI*)(HWND);
    using TForSystem = UINT(WINAPI*)();
    UINT dpi = 0;
    if (window) {
        if (const auto forWindow = User32Function<TForWindow>("GetDpiForWindow")) dpi = forWindow(window);
    } else if (const auto forSystem = User32Function<TForSystem>("GetDpiForSystem")) {
        dpi = forSystem();
    }
    if (dpi == 0) dpi = DeviceContextDpi(dc);
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

// The panel's side.

double TOpenGLWrelPanel::DpiScale() {
    const HWND window = HandleAllocated() ? Handle() : nullptr;
    const TToldDpi& told = FFeatures->Dpi;
    const UINT dpi = told.Window == window && told.Dpi != 0 ? told.Dpi : WindowDpi(window, FDC);
    return static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI;
}

SIZE TOpenGLWrelPanel::ClientSizeInPixels() {
    RECT client{};
    if (HandleAllocated()) GetClientRect(Handle(), &client);
    return {client.right - client.left, client.bottom - client.top};
}

void TOpenGLWrelPanel::WMDpiChanged(TMessage& Message) {
    const HWND window = Handle();
    // A top-level window is told the new figure; a child under a per-monitor aware parent only
    // that its parent moved.
    const UINT dpi = Message.Msg == WM_DPICHANGED ? LOWORD(Message.WParam) : WindowDpi(window, FDC);
    TToldDpi& told = FFeatures->Dpi;
    told.Window = window;
    told.Dpi = dpi;
    TCustomPanel::Dispatch(&Message);
    Resize();
}
