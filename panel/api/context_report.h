/// @file
/// What a creation of the panel's window obtained, against what was asked, and why anything
/// differs: TOpenGLWrelPanel::ContextReport().
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <vector>
#include "panel/api/context_request.h"
#include "panel/api/debug_message.h"
#include "rtl/ustring.h"

/// An attribute of the pixel format the report compares.
enum class TOpenGLAttribute {
    Color,        ///< Colour bits.
    Alpha,        ///< Alpha bits.
    Depth,        ///< Depth bits.
    Stencil,      ///< Stencil bits.
    Accumulation, ///< Accumulation bits.
    Samples,      ///< Samples per pixel.
    SRGB,         ///< sRGB capability (1 or 0).
    DoubleBuffer, ///< Double buffering (1 or 0).
    Stereo,       ///< Stereo buffers (1 or 0).
    GdiSupport,   ///< GDI drawing (1 or 0).
    PixelType     ///< PFD_TYPE_RGBA or PFD_TYPE_COLORINDEX.
};
/// The number of TOpenGLAttribute values.
constexpr std::size_t kOpenGLAttributeCount = 11;

/// Why an obtained value differs from the one asked.
enum class TOpenGLDifference {
    None,            ///< Not differing, or not yet explained.
    NotOffered,      ///< No format of the device has it (every format was looked at).
    Traded,          ///< A format has it, but the system chose one with something else.
    MultiSampleOff,  ///< The multisample search found no format and switched MultiSample off.
    MultiSamplePath, ///< The multisample search asks for fixed values of its own.
    GdiNoSwap,       ///< GDI support was asked, so the paint cycle does not swap.
};

/// One attribute: asked, obtained, and why they differ.
struct TOpenGLAttributeOutcome {
    /// As Asked: any value will do. As Obtained: not known (not reached, or the driver cannot say).
    static constexpr int Unknown = -1;
    int Asked = Unknown;                                ///< The value asked for.
    int Obtained = Unknown;                             ///< The value of the chosen format.
    TOpenGLDifference Reason = TOpenGLDifference::None; ///< Why Obtained differs from Asked.
    /// Both are known and they differ.
    bool Differs() const { return Asked != Unknown && Obtained != Unknown && Asked != Obtained; }
};

/// One flag of the context request (debug, robust access, the reset notification...): asked, left
/// out, obtained.
struct TOpenGLContextFlagOutcome {
    const char* Name = ""; ///< As the report's steps name it ("debug", "lost context on reset").
    bool Asked = false;    ///< The context request set it.
    /// The driver does not list the extension it needs: the request was made without it.
    bool LeftOut = false;
    bool Obtained = false; ///< The context reads it back.
};

/// How far a creation went.
enum class TOpenGLCreationStage {
    NotStarted,     ///< No creation was reported.
    Started,        ///< Under way; no pixel format set.
    FormatSet,      ///< The pixel format is set on the window.
    ContextCreated, ///< The context was made, but not made current.
    ContextCurrent  ///< The context is made and current: the creation succeeded.
};

/// The report of the last creation: collected while SetContextReportEnabled(true) or any request
/// of the panel is set. The reasons of the differences are worked out when the report is first
/// read while the window exists.
struct TOpenGLContextReport {
    TOpenGLCreationStage Reached = TOpenGLCreationStage::NotStarted; ///< How far the creation went.
    int PixelFormat = 0;                                             ///< The index of the format set.
    /// The format came from wglChoosePixelFormatARB for a format request, not from the descriptor.
    bool FormatByARB = false;
    /// Indexed by TOpenGLAttribute (or through operator[]).
    std::array<TOpenGLAttributeOutcome, kOpenGLAttributeCount> Attributes{};

    bool ContextRequested = false;      ///< A context request was set.
    TOpenGLContextRequest ContextAsked; ///< The context request, when ContextRequested.
    /// Made by wglCreateContextAttribsARB; otherwise the legacy wglCreateContext one.
    bool ContextByAttribs = false;
    int Major = 0;        ///< The version as the context reads it back.
    int Minor = 0;        ///< The version as the context reads it back.
    int ProfileMask = 0;  ///< GL_CONTEXT_PROFILE_MASK bits as glGetIntegerv reads them.
    int ContextFlags = 0; ///< GL_CONTEXT_FLAGS bits as glGetIntegerv reads them.
    /// The reset notification of a robust context is a lost context.
    bool LoseContextOnReset = false;
    /// Every flag a context request may ask, in the order the texts give them; empty before the
    /// context is current.
    std::vector<TOpenGLContextFlagOutcome> Flags;
    String Vendor;   ///< GL_VENDOR.
    String Renderer; ///< GL_RENDERER.
    String Version;  ///< GL_VERSION.
    /// The renderer draws in software (Microsoft's generic implementation, Mesa's rasterisers).
    bool Software = false;
    /// Objects are shared with another panel's context.
    bool Shared = false;
    /// The swap interval asked for (adaptive ones are negative); none when not asked.
    std::optional<int> SwapIntervalAsked;
    /// The swap interval read back; none when not asked for or not known.
    std::optional<int> SwapInterval;

    /// The driver's debug messages received since this creation.
    TOpenGLDebugOutputReport DebugOutput;

    /// Every fallback step taken, in order.
    std::vector<String> Steps;

    /// The outcome of one attribute.
    const TOpenGLAttributeOutcome& operator[](TOpenGLAttribute a) const {
        return Attributes[static_cast<std::size_t>(a)];
    }
    /// The outcome of one attribute.
    TOpenGLAttributeOutcome& operator[](TOpenGLAttribute a) { return Attributes[static_cast<std::size_t>(a)]; }
    /// How many attributes differ from what was asked.
    std::size_t DifferenceCount() const;

    /// A few lines for logs and the designer: the format, each difference with its reason, the
    /// context, the renderer and the fallback steps.
    String Text() const;
    /// One line: what was obtained and how many requests were not met as asked.
    String Summary() const;

    /// The attribute's name as the texts give it ("colour", "double buffer").
    static const char* AttributeName(TOpenGLAttribute a);
    /// The reason as the texts give it.
    static const char* ReasonText(TOpenGLDifference reason);
};
