#include "panel/gl/debug_output.h"
#include <string>

namespace {

TOpenGLDebugSeverity SeverityOf(GLenum severity) {
    switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH: return TOpenGLDebugSeverity::High;
    case GL_DEBUG_SEVERITY_MEDIUM: return TOpenGLDebugSeverity::Medium;
    case GL_DEBUG_SEVERITY_LOW: return TOpenGLDebugSeverity::Low;
    default: return TOpenGLDebugSeverity::Notification;
    }
}

constexpr GLenum kSeverities[kOpenGLDebugSeverityCount] = {GL_DEBUG_SEVERITY_NOTIFICATION, GL_DEBUG_SEVERITY_LOW,
                                                           GL_DEBUG_SEVERITY_MEDIUM, GL_DEBUG_SEVERITY_HIGH};

template <class Function> Function Found(TOpenGLProc (*lookUp)(const char*), const char* core, const char* khr) {
    TOpenGLProc found = lookUp(core);
    if (!found) found = lookUp(khr);
    return reinterpret_cast<Function>(found);
}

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

const char* TOpenGLDebugMessage::SeverityName(TOpenGLDebugSeverity severity) {
    static const char* const names[kOpenGLDebugSeverityCount] = {"notification", "low", "medium", "high"};
    return names[static_cast<std::size_t>(severity)];
}

String TOpenGLDebugMessage::Line() const {
    return String(std::string(SeverityName(Severity)) + " " + TypeName(Type) + " from " + SourceName(Source) + ", id " +
                  std::to_string(Id) + ": " + Text.ToUtf8());
}

bool TDebugOutput::Listen(TOpenGLProc (*lookUp)(const char*), TOpenGLDebugOutputReport& report) {
    const auto callback =
        Found<PFNGLDEBUGMESSAGECALLBACKPROC>(lookUp, "glDebugMessageCallback", "glDebugMessageCallbackKHR");
    const auto control =
        Found<PFNGLDEBUGMESSAGECONTROLPROC>(lookUp, "glDebugMessageControl", "glDebugMessageControlKHR");
    if (!callback || !control) return false;
    FControl = control;
    FReport = &report;
    report.Listening = true;
    // On the calling thread, inside the call that caused the message: the host sees where.
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    callback(&TDebugOutput::Receive, this);
    ApplyFilter();
    return true;
}

void TDebugOutput::ApplyFilter() const {
    if (!FControl) return;
    for (std::size_t i = 0; i < kOpenGLDebugSeverityCount; ++i)
        FControl(GL_DONT_CARE, GL_DONT_CARE, kSeverities[i], 0, nullptr,
                 i >= static_cast<std::size_t>(Minimum) ? GL_TRUE : GL_FALSE);
}

void TDebugOutput::Stop() {
    FControl = nullptr;
    FReport = nullptr;
}

void TDebugOutput::RaisePending() {
    if (!FPending) return;
    std::exception_ptr pending = FPending;
    FPending = nullptr;
    std::rethrow_exception(pending);
}

// The driver's frames lie between here and the GL call: nothing may unwind through them.
void APIENTRY TDebugOutput::Receive(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                    const GLchar* text, const void* self) {
    auto& output = *const_cast<TDebugOutput*>(static_cast<const TDebugOutput*>(self));
    try {
        TOpenGLDebugMessage message;
        message.Source = source;
        message.Type = type;
        message.Id = id;
        message.Severity = SeverityOf(severity);
        if (text) message.Text = String(length >= 0 ? std::string(text, static_cast<std::size_t>(length)) : text);
        output.Deliver(message);
    } catch (...) {
        if (!output.FPending) output.FPending = std::current_exception();
    }
}

void TDebugOutput::Deliver(const TOpenGLDebugMessage& message) {
    if (FReport) {
        ++FReport->Counts[static_cast<std::size_t>(message.Severity)];
        std::vector<String>& recent = FReport->Recent;
        if (recent.size() == TOpenGLDebugOutputReport::RecentLimit) recent.erase(recent.begin());
        recent.push_back(message.Line());
    }
    if (Callback) Callback(message);
    else if (message.Severity == TOpenGLDebugSeverity::High && ReportError) ReportError("GL debug: " + message.Line());
}
