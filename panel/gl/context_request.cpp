// The context request: a context of a chosen version, profile and flags through
// wglCreateContextAttribsARB, in place of the legacy one, falling back rung by rung.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/current_context.h"
#include "panel/gl/context_flags.h"
#include "panel/gl/creation_plan.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"
#include "rtl/exceptions.h"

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

// What wglCreateContextAttribsARB's last error says, in words where WGL_ARB_create_context names
// it (Windows gives the code with the facility bits of an HRESULT set, so only the low word counts).
std::string ErrorText(DWORD code) {
    switch (code & 0xFFFF) {
    case ERROR_INVALID_VERSION_ARB: return "invalid version";
    case ERROR_INVALID_PROFILE_ARB: return "invalid profile";
    case ERROR_INCOMPATIBLE_DEVICE_CONTEXTS_ARB: return "incompatible device contexts";
    case ERROR_INVALID_OPERATION: return "invalid operation";
    case ERROR_INVALID_PARAMETER: return "invalid parameter";
    case ERROR_DC_NOT_FOUND: return "no such device context";
    case ERROR_INVALID_PIXEL_FORMAT: return "invalid pixel format";
    case ERROR_NO_SYSTEM_RESOURCES: return "out of resources";
    default: break;
    }
    char text[24];
    std::snprintf(text, sizeof text, "error 0x%lX", static_cast<unsigned long>(code));
    return text;
}

// The attribute list of one rung: the version, the profile, and every flag asked and not left out.
HGLRC CreateVersion(PFNWGLCREATECONTEXTATTRIBSARBPROC create, HDC dc, HGLRC share, TVersion v,
                    const TOpenGLContextRequest& r, std::uint32_t leftOut) {
    int flags = 0;
    std::vector<int> own;
    for (std::size_t i = 0; i < kContextFlags.size(); ++i) {
        const TContextFlag& f = kContextFlags[i];
        if (!(r.*f.Field) || (leftOut >> i & 1)) continue;
        flags |= f.WglBit;
        if (f.Attribute) own.insert(own.end(), {f.Attribute, f.Value});
    }
    std::vector<int> attributes{WGL_CONTEXT_MAJOR_VERSION_ARB,
                                v.Major,
                                WGL_CONTEXT_MINOR_VERSION_ARB,
                                v.Minor,
                                WGL_CONTEXT_FLAGS_ARB,
                                flags,
                                WGL_CONTEXT_PROFILE_MASK_ARB,
                                r.Profile == TOpenGLProfile::Core ? WGL_CONTEXT_CORE_PROFILE_BIT_ARB
                                                                  : WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB};
    attributes.insert(attributes.end(), own.begin(), own.end());
    attributes.insert(attributes.end(), {0, 0});
    return create(dc, share, attributes.data());
}

// The last minor version of each major one; majors after the last here may have any minor.
constexpr int kLastMinor[] = {0, 5, 1, 3, 6};

class TContextRequestStep : public TFeatureStep {
public:
    explicit TContextRequestStep(TOpenGLWrelPanel& panel) : FPanel(panel) {}

    std::optional<TOpenGLContextRequest> Request;

    bool Requested() const override { return Request.has_value(); }
    void Prepare(TCreationPlan& plan) override {
        if (Request) plan.ContextRequest = &*Request;
    }
    bool ContextMade(TCreationPlan& plan) override;

private:
    TOpenGLWrelPanel& FPanel;
};

// With the legacy context just made: replaces it by the requested one where the driver gives it.
// False after a reported failure; the context is held for the teardown.
bool TContextRequestStep::ContextMade(TCreationPlan& plan) {
    if (!Request) return true;
    const TOpenGLContextRequest& r = *Request;
    const auto note = [&](const std::string& step) { plan.Notes.push_back(String(step)); };
    // The extension function is found only with a context current.
    if (!MakeCurrentOnThread(plan.DC(), plan.RC())) {
        TPanelInternals::ReportSystemError(FPanel, "wglMakeCurrent:");
        return false;
    }
    const auto create = plan.Functions.CreateContextAttribs();
    HGLRC made = nullptr;
    if (!create) {
        note("no wglCreateContextAttribsARB: the wglCreateContext context stays");
        return true;
    }
    // A flag whose extension the driver does not list would fail every rung: it is left out.
    std::uint32_t leftOut = 0;
    for (std::size_t i = 0; i < kContextFlags.size(); ++i) {
        const TContextFlag& f = kContextFlags[i];
        if (!(r.*f.Field) || !f.Extension || plan.Functions.HasExtension(plan.DC(), f.Extension)) continue;
        leftOut |= 1u << i;
        note(std::string(f.Subject) + " asked: no " + f.Extension + ", so it is left out");
    }
    plan.FlagsLeftOut = leftOut;
    // The version asked for, then each lower one in the same profile: the first the driver gives
    // is the highest it has.
    const TVersion asked{r.Major, r.Minor};
    // Profiles begin with 3.2; below it the driver ignores the profile asked for.
    const TVersion oldest = r.Profile == TOpenGLProfile::Core ? TVersion{3, 2} : TVersion{1, 0};
    made = CreateVersion(create, plan.DC(), plan.SharePartner, asked, r, leftOut);
    if (!made) note(RungText(asked, r) + " refused (" + ErrorText(GetLastError()) + ")");
    for (const TVersion v : kVersions) {
        if (made) break;
        if (!Older(v, asked) || Older(v, oldest)) continue;
        made = CreateVersion(create, plan.DC(), plan.SharePartner, v, r, leftOut);
        note(RungText(v, r) + (made ? " taken instead" : " refused (" + ErrorText(GetLastError()) + ")"));
    }
    if (!made) {
        note("no version made: the wglCreateContext context stays");
        return true;
    }
    plan.ContextByAttribs = true;
    plan.ContextShared = plan.SharePartner != nullptr;
    plan.ReplaceContext(made);
    return true;
}

} // namespace

std::unique_ptr<TFeatureStep> MakeContextRequestStep(TOpenGLWrelPanel& panel) {
    return std::make_unique<TContextRequestStep>(panel);
}

void TOpenGLWrelPanel::SetContextRequest(const TOpenGLContextRequest& request) {
    const auto fault = [](const std::string& what) { throw Exception("SetContextRequest: " + what); };
    if (request.Major < 1) fault("Major is " + std::to_string(request.Major) + ": OpenGL versions begin with 1");
    const int known = static_cast<int>(std::size(kLastMinor)) - 1;
    if (request.Minor < 0 || (request.Major <= known && request.Minor > kLastMinor[request.Major]))
        fault("there is no OpenGL " + std::to_string(request.Major) + "." + std::to_string(request.Minor));
    if (request.Profile != TOpenGLProfile::Core && request.Profile != TOpenGLProfile::Compatibility)
        fault("Profile is " + std::to_string(static_cast<int>(request.Profile)) + ", neither Core nor Compatibility");
    FFeatures->Get<TContextRequestStep>().Request = request;
}
