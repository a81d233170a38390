// Collecting the report along the creation: what was asked, the chosen format, the context.
#include <cstdio>
#include <cstring>
#include "panel/Topenglwrelpanel.h"
#include <GL/glext.h>
#include "panel/gl/extensions.h"
#include "panel/gl/format_catalogue.h"
#include "panel/gl/wgl_functions.h"

namespace {

constexpr int kUnknown = TOpenGLAttributeOutcome::Unknown;

void DrainGlErrors() {
    // Bounded: a lost context may report an error for ever.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
}

GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return glGetError() == GL_NO_ERROR ? value : 0;
}

String GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? String::FromAnsi(text) : String();
}

bool IsSoftwareRenderer(const char* renderer, const PIXELFORMATDESCRIPTOR& described) {
    // Microsoft's generic implementation, and the software rasterisers of Mesa.
    if ((described.dwFlags & PFD_GENERIC_FORMAT) && !(described.dwFlags & PFD_GENERIC_ACCELERATED)) return true;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "GDI Generic"})
        if (renderer && std::strstr(renderer, name)) return true;
    return false;
}

} // namespace

void TOpenGLWrelPanel::SetContextReportEnabled(bool enabled) { Extensions().ReportEnabled = enabled; }

const TOpenGLContextReport& TOpenGLWrelPanel::ContextReport() const {
    static const TOpenGLContextReport none;
    return FExtensions ? FExtensions->Report : none;
}

void TOpenGLWrelPanel::AddFallbackStep(const String& step) { FExtensions->Report.Steps.push_back(step); }

void TOpenGLWrelPanel::StartReport(const PIXELFORMATDESCRIPTOR& composed) {
    TPanelExtensions& x = *FExtensions;
    if (!x.ReportWanted()) return;
    TOpenGLContextReport& report = x.Report = TOpenGLContextReport{};
    report.Reached = TOpenGLCreationStage::Started;
    const int propertySamples = FMultiSample ? static_cast<int>(FMultiSampleSettings) : 0;
    const TOpenGLFormatRequest asked =
        ResolveFormatRequest(x.FormatRequest.value_or(TOpenGLFormatRequest{}), composed, propertySamples);
    const int values[kOpenGLAttributeCount] = {
        asked.ColorBits, asked.AlphaBits, asked.DepthBits, asked.StencilBits, asked.AccumBits, asked.Samples,
        // Not asking for sRGB leaves it to the driver.
        asked.SRGB ? 1 : kUnknown, (composed.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0,
        (composed.dwFlags & PFD_STEREO) ? 1 : 0, (composed.dwFlags & PFD_SUPPORT_GDI) ? 1 : 0, composed.iPixelType};
    for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) report.Attributes[i].Asked = values[i];
    report.ContextRequested = x.ContextRequest.has_value();
    if (x.ContextRequest) report.ContextAsked = *x.ContextRequest;
    report.SwapIntervalAsked = x.SwapInterval.Asked;
}

void TOpenGLWrelPanel::RecordChosenFormat(int format) {
    if (!FExtensions->ReportWanted()) return;
    TOpenGLContextReport& report = FExtensions->Report;
    report.Reached = TOpenGLCreationStage::FormatSet;
    report.PixelFormat = format;
    if (report.FormatByARB) return;
    // Samples and sRGB only an ARB query can tell, once the panel's context is current.
    const TFormatTraits traits = TraitsOfDescriptor(FPFD);
    for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) report.Attributes[i].Obtained = traits[i];
    ExplainPathDifferences(report, FMultiSampleActive);
    ExplainDifferences(report, [this] { return DescriptorCatalogue(FDC); });
}

void TOpenGLWrelPanel::FinishReport() {
    if (!FExtensions->ReportWanted()) return;
    TOpenGLContextReport& report = FExtensions->Report;
    report.Reached = TOpenGLCreationStage::ContextCurrent;
    if (!report.FormatByARB) {
        const auto get = WglFunction<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>("wglGetPixelFormatAttribivARB");
        TFormatTraits traits{};
        if (TraitsOfFormat(FDC, get, report.PixelFormat, traits)) {
            for (const TOpenGLAttribute a : {TOpenGLAttribute::Samples, TOpenGLAttribute::SRGB})
                report[a].Obtained = traits[static_cast<std::size_t>(a)];
        }
        TOpenGLAttributeOutcome& samples = report[TOpenGLAttribute::Samples];
        if (samples.Asked > 0 && !FMultiSampleActive) {
            if (samples.Obtained == kUnknown) samples.Obtained = 0;
            samples.Reason = TOpenGLDifference::MultiSampleOff;
        }
        ExplainDifferences(report, [&] { return ArbCatalogue(FDC, get); });
    }
    DrainGlErrors();
    report.Major = Integer(GL_MAJOR_VERSION);
    report.Minor = Integer(GL_MINOR_VERSION);
    report.Vendor = GlString(GL_VENDOR);
    report.Renderer = GlString(GL_RENDERER);
    report.Version = GlString(GL_VERSION);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Before 3.0 the version is only in the string.
    if (report.Major == 0 && version) std::sscanf(version, "%d.%d", &report.Major, &report.Minor);
    if (report.Major >= 3) report.ContextFlags = Integer(GL_CONTEXT_FLAGS);
    if (report.Major > 3 || (report.Major == 3 && report.Minor >= 2))
        report.ProfileMask = Integer(GL_CONTEXT_PROFILE_MASK);
    if (report.ContextFlags & GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT)
        report.LoseContextOnReset = Integer(GL_RESET_NOTIFICATION_STRATEGY) == GL_LOSE_CONTEXT_ON_RESET;
    report.Software = IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), FPFD);
    DrainGlErrors();
    if (!report.ContextByAttribs) return;
    // A driver may accept a flag and not give it; a later version than asked is compatible.
    const TOpenGLContextRequest& r = report.ContextAsked;
    const struct {
        bool asked;
        int bit;
        const char* name;
    } flags[] = {{r.Debug, GL_CONTEXT_FLAG_DEBUG_BIT, "debug"},
                 {r.ForwardCompatible, GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT, "forward-compatible"},
                 {r.Robust, GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT, "robust access"},
                 {r.NoError, GL_CONTEXT_FLAG_NO_ERROR_BIT, "no-error"}};
    for (const auto& f : flags)
        if (f.asked && !(report.ContextFlags & f.bit))
            AddFallbackStep(String(f.name) + " asked: the context is without it");
    if (r.Robust && !report.LoseContextOnReset)
        AddFallbackStep("lost context on reset asked: the driver gives no reset notification");
}
