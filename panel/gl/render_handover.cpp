#include "panel/gl/extensions.h"
#include "panel/Topenglwrelpanel.h"

bool TOpenGLWrelPanel::OnWindowThread() {
    return HandleAllocated() && GetWindowThreadProcessId(Handle(), nullptr) == GetCurrentThreadId();
}

bool TOpenGLWrelPanel::ReleaseCurrent() {
    if (!wglMakeCurrent(nullptr, nullptr)) {
        ReportSystemError("wglMakeCurrent:");
        return false;
    }
    // Only the window's own thread hands the context away; a worker releasing it gives it back.
    if (FRC && OnWindowThread()) Extensions().Handover.Away = true;
    return true;
}

// The window's thread has the context again once it made it current there.
void TOpenGLWrelPanel::EndHandover() {
    if (FExtensions->Handover.Away && OnWindowThread()) FExtensions->Handover.Away = false;
}
