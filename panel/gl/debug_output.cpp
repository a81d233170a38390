/*
 * Carries the driver's debug messages from the GL call that causes them to the host. While a
 * context is created, ContextCurrent looks up the driver's functions and BeforeInit installs
 * Receive with them. From then on each message passes through Receive to Deliver, which records it
 * for the report and hands it to the callback or, when severe enough, to the panel's error path.
 * An exception raised on the way is parked in FPending until RaisePending throws it after a paint.
 * A non-null FControl marks the listening state that the filter and the counting depend on.
 */
#include "panel/gl/debug_output.h"
#include <memory>
#include <string>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/creation_plan.h"
#include "panel/gl/gl_functions.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"
#include "rtl/exceptions.h"

namespace {

// A value outside the three named ones counts as a notification, so the result can index the
// tables of four.
TOpenGLDebugSeverity SeverityOf(GLenum severity) {
    switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH: return TOpenGLDebugSeverity::High;
    case GL_DEBUG_SEVERITY_MEDIUM: return TOpenGLDebugSeverity::Medium;
    case GL_DEBUG_SEVERITY_LOW: return TOpenGLDebugSeverity::Low;
    default: return TOpenGLDebugSeverity::Notification;
    }
}

// Least severe first, in the order of TOpenGLDebugSeverity: ApplyFilter compares the index here
// with Minimum.
constexpr GLenum kSeverities[kOpenGLDebugSeverityCount] = {GL_DEBUG_SEVERITY_NOTIFICATION, GL_DEBUG_SEVERITY_LOW,
                                                           GL_DEBUG_SEVERITY_MEDIUM, GL_DEBUG_SEVERITY_HIGH};

} // namespace

const char* TOpenGLDebugMessage::SourceName(unsigned source) {
    switch (source) {
    case GL_DEBUG_SOURCE_API: return "the API";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM: return "the window system";
    case GL_DEBUG_SOURCE_SHADER_COMPILER: return "the shader compiler";
    case GL_DEBUG_SOURCE_THIRD_PARTY: return "a third party";
    case GL_DEBUG_SOURCE_APPLICATION: return "the application";
    default: return "another source";
    }
}

const char* TOpenGLDebugMessage::TypeName(unsigned type) {
    switch (type) {
    case GL_DEBUG_TYPE_ERROR: return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated behaviour";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behaviour";
    case GL_DEBUG_TYPE_PORTABILITY: return "portability";
    case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
    case GL_DEBUG_TYPE_MARKER: return "marker";
    case GL_DEBUG_TYPE_PUSH_GROUP: return "group push";
    case GL_DEBUG_TYPE_POP_GROUP: return "group pop";
    default: return "other";
    }
}

// The severity is used as an index unchecked, so it has to be one of the four.
const char* TOpenGLDebugMessage::SeverityName(TOpenGLDebugSeverity severity) {
    static const char* const names[kOpenGLDebugSeverityCount] = {"notification", "low", "medium", "high"};
    return names[static_cast<std::size_t>(severity)];
}

// For example, a high severity API error with id 1280 gives "high error from the API, id 1280: "
// and then the driver's text.
String TOpenGLDebugMessage::Line() const {
    return String(std::string(SeverityName(Severity)) + " " + TypeName(Type) + " from " + SourceName(Source) + ", id " +
                  std::to_string(Id) + ": " + Text.ToUtf8());
}

// Needs the new context current, as the lookup depends on it. The counts start afresh for each
// context, and the plan gets a pointer to them, not a copy, so later messages show there too.
void TDebugOutputStep::ContextCurrent(TCreationPlan& plan) {
    const bool asked = plan.ContextRequest && plan.ContextRequest->Debug;
    FOutput = {};
    plan.DebugOutput = &FOutput;
    FInstall = nullptr;
    if (!asked && !ForDiagnostics) return;
    // The core names, else those of GL_KHR_debug.
    const auto callback = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKPROC>(
        GlFunction("glDebugMessageCallback", "glDebugMessageCallbackKHR"));
    const auto control =
        reinterpret_cast<PFNGLDEBUGMESSAGECONTROLPROC>(GlFunction("glDebugMessageControl", "glDebugMessageControlKHR"));
    // Both functions are needed, since the filter could not be set without the second. Only a host
    // that asked for debugging gets the note; listening for diagnostics is given up silently.
    if (!callback || !control) {
        if (asked) plan.Notes.push_back("debug asked: the driver has no glDebugMessageCallback");
        return;
    }
    FInstall = callback;
    FFoundControl = control;
}

void TDebugOutputStep::BeforeInit() {
    if (!FInstall) return;
    const PFNGLDEBUGMESSAGECALLBACKPROC install = FInstall;
    // Cleared so that one lookup installs the callback once.
    FInstall = nullptr;
    // Set before the install, so that a message arriving during the calls below is already
    // counted.
    FControl = FFoundControl;
    FOutput.Listening = true;
    // On the calling thread, inside the call that caused the message: the host sees where.
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    // The driver keeps `this` and passes it back to Receive, so the step must stay at its address
    // while the context can send messages.
    install(&TDebugOutputStep::Receive, this);
    ApplyFilter();
}

// With Minimum at Medium (index 2), indices 0 and 1 are switched off and 2 and 3 on. Each severity
// is set explicitly, so a lowered minimum brings back what an earlier call switched off.
void TDebugOutputStep::ApplyFilter() {
    FilterDue = false;
    if (!FControl) return;
    for (std::size_t i = 0; i < kOpenGLDebugSeverityCount; ++i)
        FControl(GL_DONT_CARE, GL_DONT_CARE, kSeverities[i], 0, nullptr,
                 i >= static_cast<std::size_t>(Minimum) ? GL_TRUE : GL_FALSE);
}

// A worker's call leaves FilterDue set for the window's thread to find.
void TDebugOutputStep::MadeCurrent() {
    if (FilterDue && TPanelInternals::OnWindowThread(FPanel)) ApplyFilter();
}

// The context goes with the window: nothing more arrives.
void TDebugOutputStep::Teardown() {
    FControl = nullptr;
    FInstall = nullptr;
}

void TDebugOutputStep::RaisePending() {
    if (!FPending) return;
    std::exception_ptr pending = FPending;
    // Emptied before the throw, or the same exception would come out again after the next paint.
    FPending = nullptr;
    std::rethrow_exception(pending);
}

// The driver's frames lie between here and the GL call: nothing may unwind through them.
void APIENTRY TDebugOutputStep::Receive(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                        const GLchar* text, const void* self) {
    auto& step = *const_cast<TDebugOutputStep*>(static_cast<const TDebugOutputStep*>(self));
    try {
        TOpenGLDebugMessage message;
        message.Source = source;
        message.Type = type;
        message.Id = id;
        message.Severity = SeverityOf(severity);
        // A negative length means the text ends at its null character.
        if (text) message.Text = String(length >= 0 ? std::string(text, static_cast<std::size_t>(length)) : text);
        step.Deliver(message);
    } catch (...) {
        // The first exception is kept; later ones are dropped until RaisePending has emptied the
        // slot.
        if (!step.FPending) step.FPending = std::current_exception();
    }
}

// The message is recorded before it is handed on, so it stays in the report even if the callback
// raises. At the limit the oldest line makes room. With no callback, messages below High go no
// further than the report.
void TDebugOutputStep::Deliver(const TOpenGLDebugMessage& message) {
    if (FControl) {
        ++FOutput.Counts[static_cast<std::size_t>(message.Severity)];
        std::vector<String>& recent = FOutput.Recent;
        if (recent.size() == TOpenGLDebugOutputReport::RecentLimit) recent.erase(recent.begin());
        recent.push_back(message.Line());
    }
    if (Callback) Callback(message);
    else if (message.Severity == TOpenGLDebugSeverity::High)
        TPanelInternals::DoError(FPanel, "GL debug: " + message.Line());
}

std::unique_ptr<TFeatureStep> MakeDebugOutputStep(TOpenGLWrelPanel& panel) {
    return std::make_unique<TDebugOutputStep>(panel);
}

// The check comes first, so a refused severity leaves the earlier settings as they were. A new
// callback serves from the next message on, as Deliver reads it each time; the minimum has to be
// told to the driver. When nothing is listening yet, both are just stored and BeforeInit applies
// the minimum.
void TOpenGLWrelPanel::SetDebugMessageCallback(TOpenGLDebugCallback callback, TOpenGLDebugSeverity minimum) {
    if (minimum < TOpenGLDebugSeverity::Notification || minimum > TOpenGLDebugSeverity::High)
        throw Exception("SetDebugMessageCallback: the least severity is not one of the four");
    TDebugOutputStep& step = FFeatures->Get<TDebugOutputStep>();
    step.Callback = std::move(callback);
    step.Minimum = minimum;
    if (!step.Listening() || !FRC) return;
    // Not while a worker thread has the context (the system would refuse it as busy): the window's
    // thread applies it when it takes the context back.
    if (FFeatures->ContextAway()) step.FilterDue = true;
    else if (MakeCurrent()) step.ApplyFilter();
}
