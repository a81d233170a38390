#include "panel/gl/format_catalogue.h"
#include <algorithm>
#include <iterator>

namespace {

constexpr int kUnknown = TOpenGLAttributeOutcome::Unknown;

// The ARB attributes in TOpenGLAttribute order, then the two that select usable formats.
constexpr int kArbNames[] = {
    WGL_COLOR_BITS_ARB,
    WGL_ALPHA_BITS_ARB,
    WGL_DEPTH_BITS_ARB,
    WGL_STENCIL_BITS_ARB,
    WGL_ACCUM_BITS_ARB,
    WGL_SAMPLES_ARB,
    WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB,
    WGL_DOUBLE_BUFFER_ARB,
    WGL_STEREO_ARB,
    WGL_SUPPORT_GDI_ARB,
    WGL_PIXEL_TYPE_ARB,
    WGL_DRAW_TO_WINDOW_ARB,
    WGL_SUPPORT_OPENGL_ARB,
};
constexpr std::size_t kArbCount = sizeof kArbNames / sizeof kArbNames[0];

bool ArbValues(HDC dc, PFNWGLGETPIXELFORMATATTRIBIVARBPROC get, int format, int (&values)[kArbCount]) {
    if (get(dc, format, 0, kArbCount, kArbNames, values)) return true;
    // A driver without sRGB formats may refuse the whole query for that one name.
    // Asked once more with the colour bits in its place, it reads as not sRGB-capable.
    constexpr std::size_t srgb = static_cast<std::size_t>(TOpenGLAttribute::SRGB);
    int names[kArbCount];
    std::copy(std::begin(kArbNames), std::end(kArbNames), names);
    names[srgb] = WGL_COLOR_BITS_ARB;
    if (!get(dc, format, 0, kArbCount, names, values)) return false;
    values[srgb] = 0;
    return true;
}

TFormatTraits FromArb(const int (&values)[kArbCount]) {
    TFormatTraits traits{};
    for (std::size_t i = 0; i < kOpenGLAttributeCount; ++i) traits[i] = values[i];
    int& pixelType = traits[static_cast<std::size_t>(TOpenGLAttribute::PixelType)];
    pixelType = pixelType == WGL_TYPE_RGBA_ARB         ? PFD_TYPE_RGBA
                : pixelType == WGL_TYPE_COLORINDEX_ARB ? PFD_TYPE_COLORINDEX
                                                       : 2;
    for (std::size_t i = static_cast<std::size_t>(TOpenGLAttribute::SRGB); i < kOpenGLAttributeCount - 1; ++i)
        traits[i] = traits[i] != 0 ? 1 : 0;
    return traits;
}

bool IsNumeric(TOpenGLAttribute attribute) { return attribute <= TOpenGLAttribute::Accumulation; }

} // namespace

TFormatTraits TraitsOfDescriptor(const PIXELFORMATDESCRIPTOR& pfd) {
    return {pfd.cColorBits,
            pfd.cAlphaBits,
            pfd.cDepthBits,
            pfd.cStencilBits,
            pfd.cAccumBits,
            kUnknown,
            kUnknown,
            (pfd.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0,
            (pfd.dwFlags & PFD_STEREO) ? 1 : 0,
            (pfd.dwFlags & PFD_SUPPORT_GDI) ? 1 : 0,
            pfd.iPixelType};
}

bool TraitsOfFormat(HDC dc, PFNWGLGETPIXELFORMATATTRIBIVARBPROC get, int format, TFormatTraits& traits) {
    int values[kArbCount];
    if (!get || !ArbValues(dc, get, format, values)) return false;
    traits = FromArb(values);
    return true;
}

std::vector<TFormatTraits> DescriptorCatalogue(HDC dc) {
    std::vector<TFormatTraits> catalogue;
    PIXELFORMATDESCRIPTOR pfd{};
    const int count = DescribePixelFormat(dc, 1, sizeof pfd, &pfd);
    for (int format = 1; format <= count; ++format) {
        if (!DescribePixelFormat(dc, format, sizeof pfd, &pfd)) continue;
        const DWORD usable = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        if ((pfd.dwFlags & usable) == usable) catalogue.push_back(TraitsOfDescriptor(pfd));
    }
    return catalogue;
}

std::vector<TFormatTraits> ArbCatalogue(HDC dc, PFNWGLGETPIXELFORMATATTRIBIVARBPROC get) {
    std::vector<TFormatTraits> catalogue;
    const int countName = WGL_NUMBER_PIXEL_FORMATS_ARB;
    int count = 0;
    if (!get || !get(dc, 0, 0, 1, &countName, &count)) return catalogue;
    for (int format = 1; format <= count; ++format) {
        int values[kArbCount];
        if (!ArbValues(dc, get, format, values)) continue;
        if (values[kArbCount - 2] && values[kArbCount - 1]) catalogue.push_back(FromArb(values));
    }
    return catalogue;
}

TOpenGLDifference DifferenceReason(const std::vector<TFormatTraits>& catalogue, TOpenGLAttribute attribute, int asked,
                                   int obtained) {
    const std::size_t i = static_cast<std::size_t>(attribute);
    for (const TFormatTraits& traits : catalogue) {
        const int v = traits[i];
        if (v == kUnknown) continue;
        // Bit counts are wishes of at least so many; a format nearer the wish than the obtained
        // one offers it. Everything else offers it only when equal.
        const bool offers = !IsNumeric(attribute) ? v == asked
                            : obtained < asked    ? v >= asked
                                                  : v >= asked && v < obtained;
        if (offers) return TOpenGLDifference::Traded;
    }
    return TOpenGLDifference::NotOffered;
}

void ExplainPathDifferences(TOpenGLContextReport& report, bool multiSamplePath) {
    TOpenGLAttributeOutcome& doubleBuffer = report[TOpenGLAttribute::DoubleBuffer];
    if (doubleBuffer.Differs() && doubleBuffer.Obtained == 1 && report[TOpenGLAttribute::GdiSupport].Asked == 1)
        doubleBuffer.Reason = TOpenGLDifference::GdiNoSwap;
    if (!multiSamplePath) return;
    for (TOpenGLAttributeOutcome& outcome : report.Attributes)
        if (outcome.Differs() && outcome.Reason == TOpenGLDifference::None)
            outcome.Reason = TOpenGLDifference::MultiSamplePath;
}
