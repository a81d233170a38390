#include <cstdio>
#include <string>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/extensions.h"
#include "panel/gl/wgl_functions.h"

namespace {

struct TVersion {
    int Major, Minor;
};
// Every OpenGL version, newest first: the ladder's rungs below the one asked for.
constexpr TVersion kVersions[] = {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0}, {3, 3}, {3, 2}, {3, 1},
                                  {3, 0}, {2, 1}, {2, 0}, {1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}};

bool Older(TVersion a, TVersion b) { return a.Major < b.Major || (a.Major == b.Major && a.Minor < b.Minor); }

std::string RungText(TVersion v, const TOpenGLContextRequest& r) {
    return std::to_string(v.Major) + "." + std::to_string(v.Minor) +
           (r.Profile == TOpenGLProfile::Core ? " core" : " compatibility");
}

std::string ErrorCode(DWORD code) {
    char text[24];
    std::snprintf(text, sizeof text, "error 0x%lX", static_cast<unsigned long>(code));
    return text;
}

HGLRC CreateVersion(PFNWGLCREATECONTEXTATTRIBSARBPROC create, HDC dc, HGLRC share, TVersion v,
                    const TOpenGLContextRequest& r) {
    int flags = 0;
    if (r.Debug) flags |= WGL_CONTEXT_DEBUG_BIT_ARB;
    if (r.ForwardCompatible) flags |= WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB;
    if (r.Robust) flags |= WGL_CONTEXT_ROBUST_ACCESS_BIT_ARB;
    int attributes[16] = {WGL_CONTEXT_MAJOR_VERSION_ARB,
                          v.Major,
                          WGL_CONTEXT_MINOR_VERSION_ARB,
                          v.Minor,
                          WGL_CONTEXT_FLAGS_ARB,
                          flags,
                          WGL_CONTEXT_PROFILE_MASK_ARB,
                          r.Profile == TOpenGLProfile::Core ? WGL_CONTEXT_CORE_PROFILE_BIT_ARB
                                                            : WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB};
    int n = 8;
    if (r.Robust) {
        attributes[n++] = WGL_CONTEXT_RESET_NOTIFICATION_STRATEGY_ARB;
        attributes[n++] = WGL_LOSE_CONTEXT_ON_RESET_ARB;
    }
    if (r.NoError) {
        attributes[n++] = WGL_CONTEXT_OPENGL_NO_ERROR_ARB;
        attributes[n++] = 1;
    }
    return create(dc, share, attributes);
}

} // namespace

void TOpenGLWrelPanel::SetContextRequest(const TOpenGLContextRequest& request) {
    Extensions().ContextRequest = request;
}

// With the legacy context just made: replaces it by the requested one where the driver gives it,
// and joins the share group. False after a reported failure; the context is held for the teardown.
bool TOpenGLWrelPanel::UpgradeContext() {
    TPanelExtensions& x = *FExtensions;
    const HGLRC share = SharingPartnerContext();
    if (x.ContextRequest) {
        const TOpenGLContextRequest& r = *x.ContextRequest;
        // The extension function is found only with a context current.
        if (!wglMakeCurrent(FDC, FRC)) {
            ReportSystemError("wglMakeCurrent:");
            return false;
        }
        const auto create = WglFunction<PFNWGLCREATECONTEXTATTRIBSARBPROC>("wglCreateContextAttribsARB");
        HGLRC made = nullptr;
        if (!create) {
            AddFallbackStep("no wglCreateContextAttribsARB: the wglCreateContext context stays");
        } else {
            // The version asked for, then each lower one in the same profile: the first the driver
            // gives is the highest it has.
            const TVersion asked{r.Major, r.Minor};
            // Profiles begin with 3.2; below it the driver ignores the profile asked for.
            const TVersion oldest = r.Profile == TOpenGLProfile::Core ? TVersion{3, 2} : TVersion{1, 0};
            made = CreateVersion(create, FDC, share, asked, r);
            if (!made) AddFallbackStep(RungText(asked, r) + " refused (" + ErrorCode(GetLastError()) + ")");
            for (const TVersion v : kVersions) {
                if (made) break;
                if (!Older(v, asked) || Older(v, oldest)) continue;
                made = CreateVersion(create, FDC, share, v, r);
                AddFallbackStep(RungText(v, r) +
                                (made ? " taken instead" : " refused (" + ErrorCode(GetLastError()) + ")"));
            }
            if (!made) AddFallbackStep("no version made: the wglCreateContext context stays");
        }
        if (made) {
            wglMakeCurrent(nullptr, nullptr);
            const HGLRC legacy = FRC;
            FRC = made;
            x.Report.ContextByAttribs = true;
            x.Report.Shared = share != nullptr;
            if (!wglDeleteContext(legacy)) ReportSystemError("wglDeleteContext:");
            return true;
        }
    }
    if (share) {
        // Before the font lists: a context that shares must not hold objects of its own yet.
        if (wglShareLists(share, FRC)) x.Report.Shared = true;
        else {
            AddFallbackStep("wglShareLists failed: nothing is shared");
            ReportSystemError("wglShareLists:");
        }
    }
    return true;
}
