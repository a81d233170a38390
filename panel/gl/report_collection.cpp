// Collecting the report along the creation: what was asked, the chosen format, the context.
#include "panel/gl/report_collection.h"
#include <cstdio>
#include <cstring>
#include <memory>
#include <GL/glext.h>
#include "panel/gl/attribute_traits.h"
#include "panel/gl/context_flags.h"
#include "panel/gl/creation_plan.h"
#include "panel/gl/format_catalogue.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"

namespace {

// Kept apart from 0, which is a real answer such as "no samples".
constexpr int kUnknown = TOpenGLAttributeOutcome::Unknown;

void DrainGlErrors() {
    // Bounded: a lost context may report an error for ever.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
}

// Gives 0 for a name the context does not know. An error left by an earlier call would also turn a
// good value into 0, so the caller drains the errors first.
GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return glGetError() == GL_NO_ERROR ? value : 0;
}

// The query answers `expected` without an error.
bool Answers(GLenum name, int expected) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return glGetError() == GL_NO_ERROR && value == expected;
}

const char* GlText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

// glGetString returns null when it fails; the report then holds an empty string.
String StringOf(const char* text) { return text ? String::FromAnsi(text) : String(); }

// The descriptor is asked first: a generic format without acceleration is software whatever the
// renderer is called. A generic format with acceleration still goes through the name test.
bool IsSoftwareRenderer(const char* renderer, const PIXELFORMATDESCRIPTOR& described) {
    // Microsoft's generic implementation, and the software rasterisers of Mesa.
    if ((described.dwFlags & PFD_GENERIC_FORMAT) && !(described.dwFlags & PFD_GENERIC_ACCELERATED)) return true;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "GDI Generic"})
        if (renderer && std::strstr(renderer, name)) return true;
    return false;
}

// Tries the attribute on an empty descriptor: if even that gives unknown, no descriptor can tell
// it. Read uses this to pick the attributes for its descriptor pass.
bool DescriptorTells(TOpenGLAttribute a) { return TraitsOf(a).Described(PIXELFORMATDESCRIPTOR{}) != kUnknown; }

} // namespace

std::unique_ptr<TFeatureStep> MakeReportStep(TOpenGLWrelPanel& panel) { return std::make_unique<TReportStep>(panel); }

void TReportStep::Prepare(TCreationPlan&) {
    // A creation nobody collects empties the report: it never passes for an earlier creation's.
    FReport = TOpenGLContextReport{};
    FPending = {};
    FDebugOutput = nullptr;
}

void TReportStep::Reached(TCreationPlan& plan, TOpenGLCreationStage stage) {
    if (!plan.ReportWanted) return;
    FReport.Reached = stage;
    FReport.Steps = plan.Notes;
    switch (stage) {
    case TOpenGLCreationStage::Started:
        for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i)
            FReport.Attributes[i].Asked = kAttributeTraits[i].Asked(plan.Asked, plan.Composed);
        FReport.ContextRequested = plan.ContextRequest != nullptr;
        if (plan.ContextRequest) FReport.ContextAsked = *plan.ContextRequest;
        FReport.SwapIntervalAsked = plan.SwapIntervalAsked;
        break;
    case TOpenGLCreationStage::FormatSet: {
        FReport.PixelFormat = plan.Format;
        FReport.FormatByARB = plan.FormatByARB;
        FPending.DC = plan.DC();
        FPending.ByArb = plan.FormatByARB;
        // Samples and sRGB only an ARB query can tell, once the panel's context is current.
        const TFormatTraits traits = plan.FormatByARB ? plan.Chosen : TraitsOfDescriptor(plan.Described);
        for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) FReport.Attributes[i].Obtained = traits[i];
        ExplainPathDifferences(FReport, !plan.FormatByARB && TPanelInternals::MultiSampleActive(FPanel));
        break;
    }
    case TOpenGLCreationStage::ContextCurrent: Finish(plan); break;
    default: break;
    }
}

void TReportStep::Finish(TCreationPlan& plan) {
    TOpenGLContextReport& report = FReport;
    report.ContextByAttribs = plan.ContextByAttribs;
    report.Shared = plan.ContextShared;
    report.SwapInterval = plan.SwapInterval;
    FDebugOutput = plan.DebugOutput;
    // Again: a host that read the report from OnError during the creation used up the first.
    FPending.DC = plan.DC();
    FPending.Get = plan.Functions.GetPixelFormatAttribiv();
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
    report.Software = IsSoftwareRenderer(renderer, TPanelInternals::PFD(FPanel));
    CollectFlags(report, plan.FlagsLeftOut);
    DrainGlErrors();
}

// Each flag of the table as asked and as the context reads it back. A driver may accept a flag
// and not give it; a flag of a query of its own is read back only where it was sent.
void TReportStep::CollectFlags(TOpenGLContextReport& report, std::uint32_t leftOut) {
    report.Flags.clear();
    for (std::size_t i = 0; i < kContextFlags.size(); ++i) {
        const TContextFlag& f = kContextFlags[i];
        TOpenGLContextFlagOutcome o;
        o.Name = f.Subject;
        o.Asked = report.ContextRequested && report.ContextAsked.*f.Field;
        o.LeftOut = o.Asked && (leftOut >> i & 1);
        if (f.GlBit) o.Obtained = (report.ContextFlags & f.GlBit) != 0;
        else if (o.Asked && !o.LeftOut && report.ContextByAttribs) o.Obtained = Answers(f.Query, f.Expected);
        if (o.Asked && !o.LeftOut && !o.Obtained && report.ContextByAttribs)
            report.Steps.push_back(String(f.Subject) + " asked: " + f.Missing);
        report.Flags.push_back(o);
        if (f.Query == GL_RESET_NOTIFICATION_STRATEGY) report.LoseContextOnReset = o.Obtained;
    }
}

const TOpenGLContextReport& TReportStep::Read() {
    if (FDebugOutput) FReport.DebugOutput = *FDebugOutput;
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
