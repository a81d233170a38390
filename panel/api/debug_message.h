// The driver's debug messages (GL_KHR_debug), as a panel with a debug context hands them to its host.
//
//   TOpenGLContextRequest context;
//   context.Major = 4; context.Minor = 5; context.Debug = true;
//   panel->SetContextRequest(context);
//   panel->SetDebugMessageCallback([](const TOpenGLDebugMessage& m) { log(m.Line()); },
//                                  TOpenGLDebugSeverity::Low);
#pragma once
#include <array>
#include <functional>
#include <vector>
#include "rtl/ustring.h"

/// How much a message matters, from GL_DEBUG_SEVERITY_NOTIFICATION up to GL_DEBUG_SEVERITY_HIGH.
enum class TOpenGLDebugSeverity { Notification, Low, Medium, High };
constexpr std::size_t kOpenGLDebugSeverityCount = 4;

/// One message of the driver, as it gave it.
struct TOpenGLDebugMessage {
    /// GL_DEBUG_SOURCE_API, GL_DEBUG_SOURCE_SHADER_COMPILER, ...
    unsigned Source = 0;
    /// GL_DEBUG_TYPE_ERROR, GL_DEBUG_TYPE_PERFORMANCE, ...
    unsigned Type = 0;
    /// The driver's own number for the message (for an API error, usually the error code).
    unsigned Id = 0;
    /// How much the message matters.
    TOpenGLDebugSeverity Severity = TOpenGLDebugSeverity::Notification;
    /// The driver's text, as it gave it.
    String Text;

    /// One line for a log: "high error from the API, id 1280: <text>".
    String Line() const;
    /// The words for a GL_DEBUG_SOURCE_* value ("the API", "the shader compiler", ...).
    static const char* SourceName(unsigned source);
    /// The word for a GL_DEBUG_TYPE_* value ("error", "performance", ...).
    static const char* TypeName(unsigned type);
    /// The word for a severity ("high", "medium", "low", "notification").
    static const char* SeverityName(TOpenGLDebugSeverity severity);
};

/// Called on the thread whose OpenGL call caused the message (output is synchronous), inside that
/// call. An exception it raises cannot pass the driver: the panel holds it and raises it again
/// when the current paint ends (or the next one, for messages outside a paint).
using TOpenGLDebugCallback = std::function<void(const TOpenGLDebugMessage&)>;

/// What the panel received since its last creation.
struct TOpenGLDebugOutputReport {
    /// The panel listens to the driver's messages (a debug context was asked for, or a design host
    /// reads the report, and the driver offers them).
    bool Listening = false;
    /// Messages received, by severity (index: TOpenGLDebugSeverity).
    std::array<int, kOpenGLDebugSeverityCount> Counts{};
    /// The last few messages' lines, oldest first.
    std::vector<String> Recent;
    /// How many lines Recent keeps at most.
    static constexpr std::size_t RecentLimit = 8;

    /// Messages received, all severities together.
    int Total() const { return Counts[0] + Counts[1] + Counts[2] + Counts[3]; }
    /// Messages received of severity `s`.
    int Count(TOpenGLDebugSeverity s) const { return Counts[static_cast<std::size_t>(s)]; }
};
