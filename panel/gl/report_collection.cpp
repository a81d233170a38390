// Collecting the report along the creation: what was asked, the chosen format, the context.
#include "panel/gl/report_collection.h"
#include <cstdio>
#include <cstring>
#include <memory>
#include <GL/glext.h>
#include "panel/gl/attribute_traits.h"
#include "panel/gl/creation_plan.h"
#include "panel/gl/format_catalogue.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"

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

const char* GlText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

String StringOf(const char* text) { return text ? String::FromAnsi(text) : String(); }

bool IsSoftwareRenderer(const char* renderer, const PIXELFORMATDESCRIPTOR& described) {
    // Microsoft's generic implementation, and the software rasterisers of Mesa.
    if ((described.dwFlags & PFD_GENERIC_FORMAT) && !(described.dwFlags & PFD_GENERIC_ACCELERATED)) return true;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "GDI Generic"})
        if (renderer && std::strstr(renderer, name)) return true;
    return false;
}

bool DescriptorTells(TOpenGLAttribute a) { return TraitsOf(a).Described(PIXELFORMATDESCRIPTOR{}) != kUnknown; }

} // namespace

std::unique_ptr<TFeatureStep> MakeReportStep(TOpenGLWrelPanel& panel) { return std::make_unique<TReportStep>(panel); }

void TReportStep::Prepare(TCreationPlan& plan) {
    // A creation nobody collects empties the report: it never passes for an earlier creation's.
    FReport = TOpenGLContextReport{};
    FPending = {};
    if (plan.ReportWanted) plan.Report = &FReport;
}

void TReportStep::Reached(TCreationPlan& plan, TOpenGLCreationStage stage) {
    if (!plan.ReportWanted) return;
    FReport.Reached = stage;
    switch (stage) {
    case TOpenGLCreationStage::Started:
        for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i)
            FReport.Attributes[i].Asked = kAttributeTraits[i].Asked(plan.Asked, plan.Composed);
        break;
    case TOpenGLCreationStage::FormatSet: {
        FReport.PixelFormat = plan.Format;
        FPending.DC = plan.DC();
        FPending.ByArb = FReport.FormatByARB;
        if (FReport.FormatByARB) break;
        // Samples and sRGB only an ARB query can tell, once the panel's context is current.
        const TFormatTraits traits = TraitsOfDescriptor(plan.Described);
        for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) FReport.Attributes[i].Obtained = traits[i];
        ExplainPathDifferences(FReport, TPanelInternals::MultiSampleActive(FPanel));
        break;
    }
    case TOpenGLCreationStage::ContextCurrent: Finish(plan); break;
    default: break;
    }
}

void TReportStep::Finish(TCreationPlan& plan) {
    TOpenGLContextReport& report = FReport;
    // Again: a host that read the report from OnError during the creation used up the first.
    FPending.DC = plan.DC();
    FPending.Get = plan.Wgl.GetPixelFormatAttribiv();
    if (!report.FormatByARB) {
        TFormatTraits traits{};
        if (TraitsOfFormat(plan.DC(), FPending.Get, report.PixelFormat, traits)) {
            for (const TOpenGLAttribute a : {TOpenGLAttribute::Samples, TOpenGLAttribute::SRGB})
                report[a].Obtained = traits[static_cast<std::size_t>(a)];
        }
        TOpenGLAttributeOutcome& samples = report[TOpenGLAttribute::Samples];
        if (samples.Asked > 0 && !TPanelInternals::MultiSampleActive(FPanel)) {
            if (samples.Obtained == kUnknown) samples.Obtained = 0;
            samples.Reason = TOpenGLDifference::MultiSampleOff;
        }
    }
    DrainGlErrors();
    report.Major = Integer(GL_MAJOR_VERSION);
    report.Minor = Integer(GL_MINOR_VERSION);
    report.Vendor = StringOf(GlText(GL_VENDOR));
    const char* const renderer = GlText(GL_RENDERER);
    report.Renderer = StringOf(renderer);
    const char* const version = GlText(GL_VERSION);
    report.Version = StringOf(version);
    // Before 3.0 the version is only in the string.
    if (report.Major == 0 && version) std::sscanf(version, "%d.%d", &report.Major, &report.Minor);
    if (report.Major >= 3) report.ContextFlags = Integer(GL_CONTEXT_FLAGS);
    if (report.Major > 3 || (report.Major == 3 && report.Minor >= 2))
        report.ProfileMask = Integer(GL_CONTEXT_PROFILE_MASK);
    if (report.ContextFlags & GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT)
        report.LoseContextOnReset = Integer(GL_RESET_NOTIFICATION_STRATEGY) == GL_LOSE_CONTEXT_ON_RESET;
    report.Software = IsSoftwareRenderer(renderer, TPanelInternals::PFD(FPanel));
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
            report.Steps.push_back(String(f.name) + " asked: the context is without it");
    if (r.Robust && !report.LoseContextOnReset)
        report.Steps.push_back("lost context on reset asked: the driver gives no reset notification");
}

const TOpenGLContextReport& TReportStep::Read() {
    if (!FPending.DC) return FReport;
    const HDC dc = FPending.DC;
    const auto get = FPending.Get;
    if (FPending.ByArb) {
        ExplainDifferences(
            FReport, [&] { return ArbCatalogue(dc, get); }, [](TOpenGLAttribute) { return true; });
    } else {
        ExplainDifferences(
            FReport, [&] { return DescriptorCatalogue(dc); }, &DescriptorTells);
        ExplainDifferences(
            FReport, [&] { return ArbCatalogue(dc, get); }, [](TOpenGLAttribute) { return true; });
    }
    FPending = {};
    return FReport;
}

// The panel's side.

void TOpenGLWrelPanel::SetContextReportEnabled(bool enabled) { FFeatures->Get<TReportStep>().Enabled = enabled; }

const TOpenGLContextReport& TOpenGLWrelPanel::ContextReport() const {
    TReportStep& report = FFeatures->Get<TReportStep>();
    // A host that reads the report is told of every later creation.
    report.Enabled = true;
    return report.Read();
}
