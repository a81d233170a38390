// What a creation of the panel's window obtained, against what was asked, and why anything differs.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <vector>
#include "panel/api/debug_message.h"
#include "panel/gl/context_request.h"
#include "rtl/ustring.h"

enum class TOpenGLAttribute {
    Color,
    Alpha,
    Depth,
    Stencil,
    Accumulation,
    Samples,
    SRGB,
    DoubleBuffer,
    Stereo,
    GdiSupport,
    PixelType
};
constexpr std::size_t kOpenGLAttributeCount = 11;

// Why an obtained value differs from the one asked.
enum class TOpenGLDifference {
    None,
    NotOffered,      // no format of the device has it (every format was looked at)
    Traded,          // a format has it, but the system chose one with something else
    MultiSampleOff,  // the multisample search found no format and switched MultiSample off
    MultiSamplePath, // the multisample search asks for fixed values of its own
    GdiNoSwap,       // GDI support was asked, so the paint cycle does not swap
};

struct TOpenGLAttributeOutcome {
    // Asked: any value will do. Obtained: not known (not reached, or the driver cannot say).
    static constexpr int Unknown = -1;
    int Asked = Unknown;
    int Obtained = Unknown;
    TOpenGLDifference Reason = TOpenGLDifference::None;
    bool Differs() const { return Asked != Unknown && Obtained != Unknown && Asked != Obtained; }
};

// How far the last creation went.
enum class TOpenGLCreationStage { NotStarted, Started, FormatSet, ContextCreated, ContextCurrent };

struct TOpenGLContextReport {
    TOpenGLCreationStage Reached = TOpenGLCreationStage::NotStarted;
    int PixelFormat = 0;
    // The format came from wglChoosePixelFormatARB for a format request, not from the descriptor.
    bool FormatByARB = false;
    std::array<TOpenGLAttributeOutcome, kOpenGLAttributeCount> Attributes{};

    bool ContextRequested = false;
    TOpenGLContextRequest ContextAsked;
    // Made by wglCreateContextAttribsARB; otherwise the legacy wglCreateContext one.
    bool ContextByAttribs = false;
    // As glGetIntegerv reads them back: GL_CONTEXT_PROFILE_MASK and GL_CONTEXT_FLAGS bits.
    int Major = 0;
    int Minor = 0;
    int ProfileMask = 0;
    int ContextFlags = 0;
    bool LoseContextOnReset = false;
    String Vendor, Renderer, Version;
    bool Software = false;
    // Objects are shared with another panel's context.
    bool Shared = false;
    // Adaptive intervals are negative; none when not asked for or not known.
    std::optional<int> SwapIntervalAsked;
    std::optional<int> SwapInterval;

    // The driver's debug messages received since this creation.
    TOpenGLDebugOutputReport DebugOutput;

    // Every fallback step taken, in order.
    std::vector<String> Steps;

    const TOpenGLAttributeOutcome& operator[](TOpenGLAttribute a) const {
        return Attributes[static_cast<std::size_t>(a)];
    }
    TOpenGLAttributeOutcome& operator[](TOpenGLAttribute a) { return Attributes[static_cast<std::size_t>(a)]; }
    std::size_t DifferenceCount() const;

    // A few lines for logs and the designer: the format, each difference with its reason, the
    // context, the renderer and the fallback steps.
    String Text() const;
    // One line: what was obtained and how many requests were not met as asked.
    String Summary() const;

    static const char* AttributeName(TOpenGLAttribute a);
    static const char* ReasonText(TOpenGLDifference reason);
};
