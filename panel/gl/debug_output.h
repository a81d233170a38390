// The driver's debug messages (panel/api/debug_message.h): on a context asked with Debug (or on any
// once a design host asked for the report), synchronous output into the panel's callback or
// OnError, counted in the report; what the callback raises inside the driver comes out after the
// paint.
#pragma once
#include <atomic>
#include <exception>
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include "panel/api/debug_message.h"
#include "panel/gl/feature_step.h"

class TOpenGLWrelPanel;

class TDebugOutputStep : public TFeatureStep {
public:
    explicit TDebugOutputStep(TOpenGLWrelPanel& panel) : FPanel(panel) {}

    // What the host asked: its callback (may be empty) and the least severity the driver sends.
    TOpenGLDebugCallback Callback;
    TOpenGLDebugSeverity Minimum = TOpenGLDebugSeverity::Notification;
    // Listening also on contexts not asked with Debug: a host read the report through its message.
    bool ForDiagnostics = false;

    void ContextCurrent(TCreationPlan& plan) override;
    // From here on the context's messages are the host's: the panel's own font lists are built.
    void BeforeInit() override;
    void AfterPaint(const TPaintCycle&) override { RaisePending(); }
    // The window's thread has the context back: a filter set while a worker held it holds now.
    void MadeCurrent() override;
    void Teardown() override;

    bool Listening() const { return FControl != nullptr; }
    // Tells the driver which severities to send; with the listening context current.
    void ApplyFilter();
    // Set while a worker thread holds the context: ApplyFilter waits for the window's thread. The
    // worker's MakeCurrent reads it too.
    std::atomic<bool> FilterDue = false;

private:
    static void APIENTRY Receive(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                 const GLchar* text, const void* self);
    void Deliver(const TOpenGLDebugMessage& message);
    // Raises again the first exception the callback or OnError raised inside the driver's call.
    void RaisePending();

    TOpenGLWrelPanel& FPanel;
    // The creation asked for debugging, or for diagnostics: the driver's functions, to listen
    // once it is over.
    PFNGLDEBUGMESSAGECALLBACKPROC FInstall = nullptr;
    PFNGLDEBUGMESSAGECONTROLPROC FFoundControl = nullptr;
    // Set while listening.
    PFNGLDEBUGMESSAGECONTROLPROC FControl = nullptr;
    // What this context's driver said, for the report.
    TOpenGLDebugOutputReport FOutput;
    std::exception_ptr FPending;
};
