// A rendering context of a chosen version, profile and flags, made through
// wglCreateContextAttribsARB; what cannot be had falls back step by step (see context_report.h).
#pragma once

enum class TOpenGLProfile { Core, Compatibility };

struct TOpenGLContextRequest {
    int Major = 3;
    int Minor = 3;
    TOpenGLProfile Profile = TOpenGLProfile::Core;
    bool Debug = false;
    bool ForwardCompatible = false;
    // Robust buffer access, with a lost context as the reset notification.
    bool Robust = false;
    bool NoError = false;
};
