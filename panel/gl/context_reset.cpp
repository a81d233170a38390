// A lost context: with a robust context that asked for reset notification, each paint ends with
// the status query; a reset is reported once and the window made again, so that OnPreInit and
// OnInit run again and the host makes its resources again in the new context.
#include "panel/gl/context_reset.h"
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/extensions.h"
#include "panel/gl/gl_functions.h"

const char* TContextReset::StatusText(GLenum status) {
    switch (status) {
    case GL_GUILTY_CONTEXT_RESET: return "guilty context reset (this context caused it)";
    case GL_INNOCENT_CONTEXT_RESET: return "innocent context reset (another context caused it)";
    case GL_UNKNOWN_CONTEXT_RESET: return "unknown context reset (the cause is not known)";
    default: return "context reset";
    }
}

// With the new context current.
void TOpenGLWrelPanel::WatchForReset() {
    TContextReset& reset = FExtensions->Reset;
    reset.Status = nullptr;
    if (!FExtensions->ContextRequest || !FExtensions->ContextRequest->Robust) return;
    TOpenGLProc status = GlFunction("glGetGraphicsResetStatus");
    if (!status) status = GlFunction("glGetGraphicsResetStatusARB");
    reset.Status = reinterpret_cast<PFNGLGETGRAPHICSRESETSTATUSPROC>(status);
}

// After a paint, with the panel's context current.
void TOpenGLWrelPanel::CheckForReset() {
    TContextReset& reset = FExtensions->Reset;
    if (!reset.Status || !FRC) return;
    const GLenum status = reset.Status();
    if (status == GL_NO_ERROR) return;
    // The lost context answers for ever: one report, then a new one.
    reset.Status = nullptr;
    ++reset.Resets;
    try {
        DoError(String("glGetGraphicsResetStatus: ") + TContextReset::StatusText(status) +
                "; the panel makes its context again");
    } catch (...) {
        RecreateWnd();
        throw;
    }
    RecreateWnd();
}
