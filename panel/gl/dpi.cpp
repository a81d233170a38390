#include "panel/gl/dpi.h"
#include "panel/gl/extensions.h"
#include "panel/Topenglwrelpanel.h"

UINT WindowDpi(HWND window) {
    const UINT dpi = window ? GetDpiForWindow(window) : GetDpiForSystem();
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// The panel's side.

double TOpenGLWrelPanel::DpiScale() {
    const HWND window = HandleAllocated() ? Handle() : nullptr;
    const bool told = FExtensions && FExtensions->Dpi.Window == window && FExtensions->Dpi.Dpi != 0;
    const UINT dpi = told ? FExtensions->Dpi.Dpi : WindowDpi(window);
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
    const UINT dpi = Message.Msg == WM_DPICHANGED ? LOWORD(Message.WParam) : WindowDpi(window);
    Extensions().Dpi = {window, dpi};
    TCustomPanel::Dispatch(&Message);
    Resize();
}
