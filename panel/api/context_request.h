/// @file
/// The context TOpenGLWrelPanel::SetContextRequest asks for: made through
/// wglCreateContextAttribsARB; what cannot be had falls back step by step (see context_report.h).
#pragma once

/// The profile of a context of OpenGL 3.2 or later.
enum class TOpenGLProfile {
    Core,         ///< Only the core functions.
    Compatibility ///< The deprecated functions too.
};

/// A context of a chosen version, profile and flags.
struct TOpenGLContextRequest {
    int Major = 3;                                 ///< The major version, 1 or more.
    int Minor = 3;                                 ///< The minor version: one that exists for Major.
    TOpenGLProfile Profile = TOpenGLProfile::Core; ///< Ignored by the driver below 3.2.
    bool Debug = false;                            ///< A debug context.
    bool ForwardCompatible = false;                ///< No deprecated functions, even in a 3.0 or 3.1 context.
    bool Robust = false;  ///< Robust buffer access, with a lost context as the reset notification.
    bool NoError = false; ///< No GL errors are generated (undefined behaviour instead).
    /// Making another context current does not flush this one first (release behaviour none).
    bool NoFlushOnRelease = false;
};
