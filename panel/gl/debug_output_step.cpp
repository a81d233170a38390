// The panel's side of the driver's debug messages (panel/gl/debug_output.h): listening from the
// creation of a context that asked for debugging (or of any context once a design host asked for
// the report), and whatever the callback raised given back after the paint.
#include "panel/Topenglwrelpanel.h"
#include "rtl/exceptions.h"
#include "panel/gl/extensions.h"
#include "panel/gl/gl_functions.h"

void TOpenGLWrelPanel::SetDebugMessageCallback(TOpenGLDebugCallback callback, TOpenGLDebugSeverity minimum) {
    if (minimum < TOpenGLDebugSeverity::Notification || minimum > TOpenGLDebugSeverity::High)
        throw Exception("SetDebugMessageCallback: the least severity is not one of the four");
    TDebugOutput& debug = Extensions().Debug;
    debug.Callback = std::move(callback);
    debug.Minimum = minimum;
    // Not while a worker thread has the context: its next creation applies it.
    if (debug.Listening() && FRC && !FExtensions->Handover.Away && MakeCurrent()) debug.ApplyFilter();
}

// With the new context current.
void TOpenGLWrelPanel::ListenToDebugOutput() {
    TDebugOutput& debug = FExtensions->Debug;
    debug.Stop();
    const bool asked = FExtensions->ContextRequest && FExtensions->ContextRequest->Debug;
    if (!asked && !debug.ForDiagnostics) return;
    debug.ReportError = [this](const String& message) { DoError(message); };
    if (!debug.Listen(&GlFunction, FExtensions->Report.DebugOutput) && asked)
        AddFallbackStep("debug asked: the driver has no glDebugMessageCallback");
}

void TOpenGLWrelPanel::RaiseDebugCallbackException() { FExtensions->Debug.RaisePending(); }
