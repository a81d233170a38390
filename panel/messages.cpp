#include "panel/Topenglwrelpanel.h"
#include "panel/gl/panel_features.h"

void TOpenGLWrelPanel::CreateParams(TCreateParams& Params) {
    TCustomPanel::CreateParams(Params);
    Params.Style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // A private device context, taken once at creation and kept until the teardown.
    Params.WindowClass.style |= CS_OWNDC;
    FParamsCreated = true;
    if (FOnPreInit.Assigned()) FOnPreInit(this);
}

void TOpenGLWrelPanel::Dispatch(void* message) {
    TMessage& msg = *static_cast<TMessage*>(message);
    switch (msg.Msg) {
    case WM_CREATE: WMCreate(msg); break;
    case WM_DESTROY: WMDestroy(msg); break;
    case WM_ERASEBKGND: WMEraseBkgnd(msg); break;
    case WM_MOVING: WMMoving(msg); break;
    case WM_QUERYNEWPALETTE: WMQueryNewPalette(msg); break;
    case WM_PALETTECHANGED: WMPaletteChanged(msg); break;
    // Passed on after the panel has taken note.
    case WM_DPICHANGED:
    case WM_DPICHANGED_AFTERPARENT: WMDpiChanged(msg); break;
    default:
        if (IsContextReportMessage(msg.Msg)) WMContextReport(msg);
        else TCustomPanel::Dispatch(message);
        break;
    }
}

void TOpenGLWrelPanel::WMCreate(TMessage& Message) {
    (void)Message;
    // Nothing may escape into the window procedure; whatever was built before a failure stays
    // for WM_DESTROY.
    try {
        if (!CreateRenderingContext()) {
            DoError("Open GL Context Create Failed");
            return;
        }
        if (FFont3DEnabled) BuildFont3D();
        if (FFont2DEnabled) BuildFont2D();
        SetToolWindow(FToolWindow);
        SetAllowResize(FAllowResize);
        SetBorder(FBorder);
        FFeatures->BeforeInit();
        if (FOnInit.Assigned()) FOnInit(this);
    } catch (...) { DoError("Open GL Context Create Failed"); }
}

// Runs in design mode too: a designer that opens and closes forms would otherwise leave a context
// and a device context behind for every panel window it made.
void TOpenGLWrelPanel::WMDestroy(TMessage& Message) {
    // The message goes on also when the host's OnError raised on a report of the teardown; the
    // exception then follows it to the window procedure.
    try {
        DestroyRenderingContext();
    } catch (...) {
        TCustomPanel::Dispatch(&Message);
        throw;
    }
    TCustomPanel::Dispatch(&Message);
}

void TOpenGLWrelPanel::WMEraseBkgnd(TMessage& Message) {
    // At run time every pixel is OpenGL's: erasing first would only flicker.
    if (ComponentState().Contains(csDesigning)) TCustomPanel::Dispatch(&Message);
}

void TOpenGLWrelPanel::WMMoving(TMessage& Message) {
    (void)Message;
    // Losing the capture ends the system's move loop, so the panel cannot be dragged about.
    if (!FAllowMoving) ReleaseCapture();
}
