/*
 * Checks how a panel's stored flag set and bit counts become a PIXELFORMATDESCRIPTOR. Settings go
 * into a panel that has no window, A::Compose builds one descriptor for the panel's window and one
 * for the probe, and each is compared with the expected flags or the expected bytes.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "panel_rig.h"

namespace {

using P = TOpenGLWrelPanel;
using A = TOpenGLWrelPanelAccess;

// The enum values are bit positions, not masks: elements at positions 0 and 2 would give 1 + 4 =
// 5. The result is the set as StoreFlags takes it, not a combination of PFD_ constants.
std::uint16_t Elements(std::initializer_list<P::TPFDFlags> elements) {
    std::uint16_t bits = 0;
    for (const P::TPFDFlags e : elements) bits |= static_cast<std::uint16_t>(1u << e);
    return bits;
}

using panel_test::kWindowOpenGLDouble;
// PFD_SUPPORT_GDI is among these, and it rules out PFD_DOUBLEBUFFER, so even the full set comes
// out without the latter.
constexpr DWORD kEveryFlagButDouble = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL |
                                      PFD_GENERIC_ACCELERATED | PFD_GENERIC_FORMAT | PFD_NEED_PALETTE |
                                      PFD_NEED_SYSTEM_PALETTE | PFD_STEREO | PFD_SWAP_LAYER_BUFFERS;

} // namespace

TEST(PixelFormatDescriptor, FlagsForThePanelsWindowAndForTheProbe) {
    struct Case {
        const char* what;
        std::uint16_t flags;
        DWORD window;
        DWORD probe;
    };
    // PFD_SUPPORT_COMPOSITION appears in the probe column alone, and there just for the first and
    // the last set.
    const Case cases[] = {
        {"constructed set", P::kConstructedPFDFlags, kWindowOpenGLDouble,
         kWindowOpenGLDouble | PFD_SUPPORT_COMPOSITION},
        {"GDI instead of double buffer",
         Elements({P::f_PFD_DRAW_TO_WINDOW, P::f_PFD_SUPPORT_GDI, P::f_PFD_SUPPORT_OPENGL}),
         PFD_DRAW_TO_WINDOW | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL,
         PFD_DRAW_TO_WINDOW | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL},
        {"neither GDI nor double buffer still double-buffers",
         Elements({P::f_PFD_DRAW_TO_WINDOW, P::f_PFD_SUPPORT_OPENGL}), kWindowOpenGLDouble, kWindowOpenGLDouble},
        {"GDI decides, not the double-buffer element", Elements({P::f_PFD_SUPPORT_GDI, P::f_PFD_DOUBLEBUFFER}),
         PFD_SUPPORT_GDI, PFD_SUPPORT_GDI},
        {"every element", P::kPFDFlagElementBits, kEveryFlagButDouble, kEveryFlagButDouble | PFD_SUPPORT_COMPOSITION},
    };
    for (const Case& c : cases) {
        P panel(nullptr);
        // Stored around the setter, whose rule never leaves a set with neither element.
        A::StoreFlags(panel, c.flags);
        const PIXELFORMATDESCRIPTOR window = A::Compose(panel, false);
        const PIXELFORMATDESCRIPTOR probe = A::Compose(panel, true);
        EXPECT_EQ(window.dwFlags, c.window) << c.what;
        EXPECT_EQ(probe.dwFlags, c.probe) << c.what;
    }
}

TEST(PixelFormatDescriptor, TemplateAndCopiedFields) {
    P panel(nullptr);
    panel.SetPixelType(P::f_PFD_TYPE_COLORINDEX);
    // 0 and 255 are the ends of a byte's range, so a value clamped or replaced by a default would
    // show.
    panel.SetcColorBits(0);
    panel.SetcDepthBits(255);
    panel.SetcAccBits(13);
    // Fields not set below stay zero, and the byte comparison demands the same of the composed
    // descriptor.
    PIXELFORMATDESCRIPTOR expected{};
    expected.nSize = 40;
    expected.nVersion = 1;
    expected.dwFlags = kWindowOpenGLDouble;
    expected.iPixelType = PFD_TYPE_COLORINDEX;
    expected.cColorBits = 0;
    expected.cAlphaBits = 1;
    expected.cAccumBits = 13;
    expected.cDepthBits = 255;
    expected.iLayerType = PFD_MAIN_PLANE;
    for (bool probe : {false, true}) {
        PIXELFORMATDESCRIPTOR pfd = A::Compose(panel, probe);
        // Clears the one bit in which the probe may differ, so both passes can share the expected
        // bytes.
        pfd.dwFlags &= ~PFD_SUPPORT_COMPOSITION;
        EXPECT_EQ(std::memcmp(&pfd, &expected, sizeof pfd), 0) << "probe " << probe;
    }
    // Compose must read the property anew at each call, not return an earlier result.
    panel.SetPixelType(P::f_PFD_TYPE_RGBA);
    EXPECT_EQ(A::Compose(panel, false).iPixelType, PFD_TYPE_RGBA);
}
