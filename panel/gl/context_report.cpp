/*
 * Words the recorded outcome of a creation, as several lines for a log or as one summary line.
 * Reached decides whether the format, the context and the renderer are written. The context's
 * words come from walking kContextFlags, against the request for what was asked and against the
 * read-back for what was obtained. Both texts grow as a std::string and become a String at the
 * end.
 */
#include "panel/api/context_report.h"
#include "panel/gl/attribute_traits.h"
#include <cstring>
#include <string>
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include "panel/gl/context_flags.h"

namespace {

constexpr int kUnknown = TOpenGLAttributeOutcome::Unknown;

std::string ValueText(TOpenGLAttribute a, int value) {
    // Tested before the kind: Unknown is -1, which a yes/no attribute would otherwise word as
    // "yes".
    if (value == kUnknown) return "any";
    const TAttributeKind kind = TraitsOf(a).Kind;
    if (kind == TAttributeKind::YesNo) return value ? "yes" : "no";
    if (kind == TAttributeKind::PixelType)
        return value == PFD_TYPE_RGBA ? "RGBA" : value == PFD_TYPE_COLORINDEX ? "colour index" : "other";
    return std::to_string(value);
}

std::string VersionText(int major, int minor) { return std::to_string(major) + "." + std::to_string(minor); }

// The word brings its own leading space. A mask with neither bit gives an empty text, so version
// 2.1 with a mask of 0 reads just "2.1".
std::string ProfileText(int profileMask) {
    if (profileMask & GL_CONTEXT_CORE_PROFILE_BIT) return " core";
    if (profileMask & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) return " compatibility";
    return "";
}

// A row sharing its field with the row above adds nothing to what was asked.
bool FirstOfItsField(std::size_t i) { return i == 0 || kContextFlags[i].Field != kContextFlags[i - 1].Field; }

// A row with a GL_CONTEXT_FLAGS bit is answered by the flags read back. One without is looked up
// among the recorded outcomes, whose Name is matched with the row's Subject, not its Name; a row
// with no recorded outcome counts as not obtained.
bool Obtained(const TOpenGLContextReport& r, const TContextFlag& f) {
    if (f.GlBit) return (r.ContextFlags & f.GlBit) != 0;
    for (const TOpenGLContextFlagOutcome& o : r.Flags)
        if (std::strcmp(o.Name, f.Subject) == 0) return o.Obtained;
    return false;
}

// A 3.3 core request with Debug and Robust gives "3.3 core debug robust": the reset row shares its
// field with the row above and is skipped.
std::string AskedContextText(const TOpenGLContextRequest& r) {
    std::string text = VersionText(r.Major, r.Minor) + (r.Profile == TOpenGLProfile::Core ? " core" : " compatibility");
    for (std::size_t i = 0; i < kContextFlags.size(); ++i)
        if (FirstOfItsField(i) && r.*kContextFlags[i].Field) text += std::string(" ") + kContextFlags[i].Name;
    return text;
}

// Here each row is judged alone, so a robust context that also loses itself on reset reads "robust
// (lost on reset)", and one without the strategy just "robust".
std::string ObtainedContextText(const TOpenGLContextReport& r) {
    std::string text = VersionText(r.Major, r.Minor) + ProfileText(r.ProfileMask);
    for (const TContextFlag& f : kContextFlags)
        if (Obtained(r, f)) text += std::string(" ") + f.Name;
    return text;
}

std::string DifferenceText(TOpenGLAttribute a, const TOpenGLAttributeOutcome& o) {
    return std::string(TOpenGLContextReport::AttributeName(a)) + " " + ValueText(a, o.Asked) + " -> " +
           ValueText(a, o.Obtained) + ": " + TOpenGLContextReport::ReasonText(o.Reason);
}

} // namespace

const char* TOpenGLContextReport::AttributeName(TOpenGLAttribute a) { return TraitsOf(a).Name; }

// There is no default label, so a compiler can warn when a new reason has no words; None, or a
// value outside the enum, ends at the last return.
const char* TOpenGLContextReport::ReasonText(TOpenGLDifference reason) {
    switch (reason) {
    case TOpenGLDifference::NotOffered: return "no format on this device offers it";
    case TOpenGLDifference::Traded: return "the system traded it for another attribute";
    case TOpenGLDifference::MultiSampleOff:
        return "the multisample search found no format and switched MultiSample off";
    case TOpenGLDifference::MultiSamplePath: return "the multisample path fixes it";
    case TOpenGLDifference::GdiNoSwap: return "double buffering with GDI support means no automatic swap";
    case TOpenGLDifference::None: break;
    }
    return "not explained";
}

// Uses the same Differs() test as the lines in Text(), so the number in the summary matches the
// differences listed there.
std::size_t TOpenGLContextReport::DifferenceCount() const {
    std::size_t count = 0;
    for (const TOpenGLAttributeOutcome& o : Attributes) count += o.Differs() ? 1 : 0;
    return count;
}

String TOpenGLContextReport::Text() const {
    if (Reached == TOpenGLCreationStage::NotStarted) return "No creation reported yet.\n";
    std::string text;
    if (Reached == TOpenGLCreationStage::Started) {
        text = "Format: none set\n";
    } else {
        text =
            "Format " + std::to_string(PixelFormat) + (FormatByARB ? " (wglChoosePixelFormatARB):" : " (descriptor):");
        // The index is cast to the enum, so kOpenGLAttributeCount must match the number of
        // enumerators, and these must stay numbered from 0 without gaps.
        for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) {
            const auto a = static_cast<TOpenGLAttribute>(i);
            text += std::string(i ? ", " : " ") + AttributeName(a) + " " + ValueText(a, Attributes[i].Obtained);
        }
        text += "\n";
    }
    // Runs at every stage past NotStarted; an attribute whose obtained value is still Unknown does
    // not differ and adds no line.
    for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i)
        if (Attributes[i].Differs())
            text += "  " + DifferenceText(static_cast<TOpenGLAttribute>(i), Attributes[i]) + "\n";
    // The comparison relies on the order of the stages in the enum.
    if (Reached >= TOpenGLCreationStage::ContextCurrent) {
        text += "Context " + ObtainedContextText(*this) +
                (ContextByAttribs ? " by wglCreateContextAttribsARB" : " by wglCreateContext");
        if (ContextRequested) text += " (asked " + AskedContextText(ContextAsked) + ")";
        if (Shared) text += ", sharing objects";
        // Tests whether an interval is known, not its value: an interval of 0 is still written.
        if (SwapInterval) text += ", swap interval " + std::to_string(*SwapInterval);
        text += "\n";
        text += "Renderer " + Renderer.ToUtf8() + " by " + Vendor.ToUtf8() + ", OpenGL " + Version.ToUtf8() +
                (Software ? ", software" : ", hardware") + "\n";
    } else if (Reached == TOpenGLCreationStage::ContextCreated) {
        text += "Context made, not current\n";
    } else {
        text += "Context: none current\n";
    }
    // The line appears even with no messages, which tells a quiet driver from one nobody listens
    // to.
    if (DebugOutput.Listening) {
        const auto count = [&](TOpenGLDebugSeverity s) { return std::to_string(DebugOutput.Count(s)); };
        text += "Debug output: " + std::to_string(DebugOutput.Total()) + " messages (" +
                count(TOpenGLDebugSeverity::High) + " high, " + count(TOpenGLDebugSeverity::Medium) + " medium, " +
                count(TOpenGLDebugSeverity::Low) + " low, " + count(TOpenGLDebugSeverity::Notification) +
                " notifications)\n";
        for (const String& line : DebugOutput.Recent) text += "  debug: " + line.ToUtf8() + "\n";
    }
    // Written whatever stage was reached, so a creation that stopped early still shows the
    // fallbacks it tried.
    for (const String& step : Steps) text += "  fallback: " + step.ToUtf8() + "\n";
    return String(text);
}

String TOpenGLContextReport::Summary() const {
    // Must come before the next test: ContextCreated is below ContextCurrent and would be worded
    // as no context.
    if (Reached == TOpenGLCreationStage::ContextCreated) return "OpenGL: context made, not current";
    if (Reached < TOpenGLCreationStage::ContextCurrent) return "OpenGL: no context";
    std::string text = "OpenGL " + ObtainedContextText(*this);
    const int samples = (*this)[TOpenGLAttribute::Samples].Obtained;
    // Leaves out both 0 samples and Unknown, which is -1.
    if (samples > 0) text += ", " + std::to_string(samples) + "x MSAA";
    // Compared with 1 because Unknown, being -1, would pass as true.
    if ((*this)[TOpenGLAttribute::SRGB].Obtained == 1) text += ", sRGB";
    text += ", depth " + std::to_string((*this)[TOpenGLAttribute::Depth].Obtained) + ", stencil " +
            std::to_string((*this)[TOpenGLAttribute::Stencil].Obtained);
    // The renderer's name without the details it may add in brackets.
    const std::string renderer = Renderer.ToUtf8();
    // With no bracket, find gives npos and substr keeps the whole name; "Name (details)" becomes
    // "Name".
    text += ", " + renderer.substr(0, renderer.find(" (")) + (Software ? " (software)" : "");
    const std::size_t differences = DifferenceCount();
    text += "; " + std::to_string(differences) + (differences == 1 ? " difference" : " differences");
    text += ", " + std::to_string(Steps.size()) + (Steps.size() == 1 ? " fallback" : " fallbacks");
    return String(text);
}
