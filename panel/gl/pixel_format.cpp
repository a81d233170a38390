/*
 * Builds the pixel format request from the panel's properties and reads two decisions back from
 * descriptors. Composing starts from a fixed template, adds the type and bit depths, then
 * translates the flag set through two tables around the choice between GDI and double buffering.
 * Double buffering is read from the request, the palette from the system's description, so the two
 * functions take descriptors from different moments of the creation.
 */
#include "panel/gl/pixel_format.h"
#include "panel/Topenglwrelpanel.h"

namespace {

constexpr PIXELFORMATDESCRIPTOR MakeTemplate() {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pfd.nVersion = 1;
    pfd.cAlphaBits = 1;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}
constexpr PIXELFORMATDESCRIPTOR kTemplate = MakeTemplate();

// Pairs an element of the published flag set with its Win32 bit; the set's own bits are not the
// descriptor's.
struct TFlagMapping {
    TOpenGLWrelPanel::TPFDFlags Element;
    DWORD Flag;
};

// In the order the bits are tested. GDI support is decided apart (its absence means double
// buffering), the double-buffer element is never consulted, and composition is for the probe only.
constexpr TFlagMapping kFlagsBeforeGdi[] = {
    {TOpenGLWrelPanel::f_PFD_DRAW_TO_WINDOW, PFD_DRAW_TO_WINDOW},
    {TOpenGLWrelPanel::f_PFD_DRAW_TO_BITMAP, PFD_DRAW_TO_BITMAP},
};
constexpr TFlagMapping kFlagsAfterGdi[] = {
    {TOpenGLWrelPanel::f_PFD_SUPPORT_OPENGL, PFD_SUPPORT_OPENGL},
    {TOpenGLWrelPanel::f_PFD_GENERIC_ACCELERATED, PFD_GENERIC_ACCELERATED},
    {TOpenGLWrelPanel::f_PFD_GENERIC_FORMAT, PFD_GENERIC_FORMAT},
    {TOpenGLWrelPanel::f_PFD_NEED_PALETTE, PFD_NEED_PALETTE},
    {TOpenGLWrelPanel::f_PFD_NEED_SYSTEM_PALETTE, PFD_NEED_SYSTEM_PALETTE},
    {TOpenGLWrelPanel::f_PFD_STEREO, PFD_STEREO},
    {TOpenGLWrelPanel::f_PFD_SWAP_LAYER_BUFFERS, PFD_SWAP_LAYER_BUFFERS},
};

} // namespace

PIXELFORMATDESCRIPTOR TOpenGLWrelPanel::ComposePixelFormatDescriptor(bool probe) const {
    PIXELFORMATDESCRIPTOR pfd = kTemplate;
    // SetPixelType has already translated the property into the descriptor's value.
    pfd.iPixelType = FPFDPixelType;
    pfd.cColorBits = FColorBits;
    pfd.cAccumBits = FAccBits;
    pfd.cDepthBits = FDepthBits;
    for (const TFlagMapping& m : kFlagsBeforeGdi)
        if (FPFDFlags.Contains(m.Element)) pfd.dwFlags |= m.Flag;
    // Exactly one of the two bits is set here. Drawing to a window with OpenGL support and no GDI
    // gives 0x04 | 0x01 | 0x20 = 0x25, even if the set lacks the double-buffer element.
    pfd.dwFlags |= FPFDFlags.Contains(f_PFD_SUPPORT_GDI) ? PFD_SUPPORT_GDI : PFD_DOUBLEBUFFER;
    for (const TFlagMapping& m : kFlagsAfterGdi)
        if (FPFDFlags.Contains(m.Element)) pfd.dwFlags |= m.Flag;
    if (probe && FPFDFlags.Contains(f_PFD_SUPPORT_COMPOSITION)) pfd.dwFlags |= PFD_SUPPORT_COMPOSITION;
    return pfd;
}

bool RequestsDoubleBuffer(const PIXELFORMATDESCRIPTOR& composed) { return (composed.dwFlags & PFD_DOUBLEBUFFER) != 0; }

bool NeedsPalette(const PIXELFORMATDESCRIPTOR& described) { return (described.dwFlags & PFD_NEED_PALETTE) != 0; }
