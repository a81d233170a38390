/*
 * Fills the table that tells, for each attribute of a pixel format, how to read it from a
 * descriptor, where the value asked for comes from and how a search ranks it. Counts and sRGB are
 * asked through the resolved request, the other flags and the pixel type through the composed
 * descriptor. Callers reach a row through TraitsOf, so they need no case of their own per
 * attribute.
 */
#include "panel/gl/attribute_traits.h"
#include <GL/gl.h>
#include <GL/wglext.h>

namespace {

constexpr int kUnknown = TOpenGLAttributeOutcome::Unknown;
using R = TOpenGLFormatRequest;
using D = PIXELFORMATDESCRIPTOR;

// Gives 1 or 0 rather than the masked bit, so that values compare by equality: PFD_STEREO masks to
// 2 but reads as 1.
constexpr int Flag(const D& pfd, DWORD flag) { return (pfd.dwFlags & flag) ? 1 : 0; }
// Only -1 leaves a count to the properties. Zero is a wish of its own, so the default StencilBits
// of 0 counts as named.
constexpr bool Names(int value) { return value != R::FromProperties; }
constexpr bool Never(const R&) { return false; }

} // namespace

// Rows must keep the order of TOpenGLAttribute, whose enumerators are the indexes; a missing row
// would still compile and leave null function pointers at the end.
const std::array<TAttributeTraits, kOpenGLAttributeCount> kAttributeTraits = {{
    {"colour", TAttributeKind::Bits, WGL_COLOR_BITS_ARB, [](const D& d) -> int { return d.cColorBits; },
     [](const R& r, const D&) { return r.ColorBits; }, 4, [](const R& r) { return Names(r.ColorBits); }},
    {"alpha", TAttributeKind::Bits, WGL_ALPHA_BITS_ARB, [](const D& d) -> int { return d.cAlphaBits; },
     [](const R& r, const D&) { return r.AlphaBits; }, 5, [](const R& r) { return Names(r.AlphaBits); }},
    {"depth", TAttributeKind::Bits, WGL_DEPTH_BITS_ARB, [](const D& d) -> int { return d.cDepthBits; },
     [](const R& r, const D&) { return r.DepthBits; }, 3, [](const R& r) { return Names(r.DepthBits); }},
    {"stencil", TAttributeKind::Bits, WGL_STENCIL_BITS_ARB, [](const D& d) -> int { return d.cStencilBits; },
     [](const R& r, const D&) { return r.StencilBits; }, 2, [](const R& r) { return Names(r.StencilBits); }},
    {"accumulation", TAttributeKind::Bits, WGL_ACCUM_BITS_ARB, [](const D& d) -> int { return d.cAccumBits; },
     [](const R& r, const D&) { return r.AccumBits; }, 6, [](const R& r) { return Names(r.AccumBits); }},
    // The search takes the samples apart, rung by rung.
    {"samples", TAttributeKind::Count, WGL_SAMPLES_ARB, [](const D&) { return kUnknown; },
     [](const R& r, const D&) { return r.Samples; }, 0, &Never},
    // Not asking for sRGB leaves it to the driver; asking names it.
    {"sRGB", TAttributeKind::YesNo, WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB, [](const D&) { return kUnknown; },
     [](const R& r, const D&) { return r.SRGB ? 1 : kUnknown; }, 1, [](const R&) { return true; }},
    {"double buffer", TAttributeKind::YesNo, WGL_DOUBLE_BUFFER_ARB,
     [](const D& d) { return Flag(d, PFD_DOUBLEBUFFER); },
     [](const R&, const D& c) { return Flag(c, PFD_DOUBLEBUFFER); }, 0, &Never},
    {"stereo", TAttributeKind::YesNo, WGL_STEREO_ARB, [](const D& d) { return Flag(d, PFD_STEREO); },
     [](const R&, const D& c) { return Flag(c, PFD_STEREO); }, 7, &Never},
    {"GDI support", TAttributeKind::YesNo, WGL_SUPPORT_GDI_ARB, [](const D& d) { return Flag(d, PFD_SUPPORT_GDI); },
     [](const R&, const D& c) { return Flag(c, PFD_SUPPORT_GDI); }, 0, &Never},
    {"pixel type", TAttributeKind::PixelType, WGL_PIXEL_TYPE_ARB, [](const D& d) -> int { return d.iPixelType; },
     [](const R&, const D& c) -> int { return c.iPixelType; }, 0, &Never},
}};
