#include "panel/Topenglwrelpanel.h"

namespace {

LONG WithBits(LONG value, LONG bits, bool on) { return on ? (value | bits) : (value & ~bits); }

} // namespace

// Each setter stores first. The window is touched only once it exists: before the first creation,
// and inside OnPreInit (while the window is being made), asking for the handle would start that
// creation again; the creation sequence applies the stored values to every new window.

void TOpenGLWrelPanel::SetToolWindow(bool value) {
    FToolWindow = value;
    if (!FParamsCreated || !HandleAllocated()) return;
    SetWindowLongA(Handle(), GWL_STYLE, WithBits(GetWindowLongA(Handle(), GWL_STYLE), WS_CAPTION, value));
    SetWindowLongA(Handle(), GWL_EXSTYLE, WithBits(GetWindowLongA(Handle(), GWL_EXSTYLE), WS_EX_TOOLWINDOW, value));
    // A width change of one pixel and back makes the system lay out the new caption.
    SetWidth(Width() + 1);
    SetWidth(Width() - 1);
}

void TOpenGLWrelPanel::SetBorder(bool value) {
    FBorder = value;
    if (!FParamsCreated || !HandleAllocated()) return;
    SetWindowLongA(Handle(), GWL_EXSTYLE, WithBits(GetWindowLongA(Handle(), GWL_EXSTYLE), WS_EX_CLIENTEDGE, value));
    SetWindowPos(Handle(), HWND_TOP, Left(), Top(), Width(), Height(), SWP_FRAMECHANGED);
}

void TOpenGLWrelPanel::SetAllowResize(bool value) {
    FAllowResize = value;
    if (!FParamsCreated || !HandleAllocated()) return;
    SetWindowLongA(Handle(), GWL_STYLE, WithBits(GetWindowLongA(Handle(), GWL_STYLE), WS_THICKFRAME, value));
    SetWindowPos(Handle(), HWND_TOP, Left(), Top(), Width(), Height(), SWP_FRAMECHANGED);
}
