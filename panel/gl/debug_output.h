// Listening to the driver's debug messages on a debug context (panel/api/debug_message.h).
#pragma once
#include <exception>
#include <functional>
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include "panel/api/debug_message.h"
#include "panel/api/gl_function.h"

class TDebugOutput {
public:
    // What the host asked: its callback (may be empty) and the least severity the driver sends.
    TOpenGLDebugCallback Callback;
    TOpenGLDebugSeverity Minimum = TOpenGLDebugSeverity::Notification;
    // Listening also on contexts not asked with Debug: a host that reads the report message asked.
    bool ForDiagnostics = false;
    // Where a high-severity message goes without a callback.
    std::function<void(const String&)> ReportError;

    // With the new debug context current: synchronous output into Receive, filtered, counted in
    // `report`. False when the driver lacks the functions (the context then stays silent).
    bool Listen(TOpenGLProc (*lookUp)(const char*), TOpenGLDebugOutputReport& report);
    // Tells the driver which severities to send; with the listening context current.
    void ApplyFilter() const;
    bool Listening() const { return FControl != nullptr; }
    // The context is going: nothing more arrives.
    void Stop();
    // Raises again the first exception the callback or OnError raised inside the driver's call.
    void RaisePending();

private:
    static void APIENTRY Receive(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                 const GLchar* text, const void* self);
    void Deliver(const TOpenGLDebugMessage& message);

    PFNGLDEBUGMESSAGECONTROLPROC FControl = nullptr;
    TOpenGLDebugOutputReport* FReport = nullptr;
    std::exception_ptr FPending;
};
