#include <gtest/gtest.h>
#include <cstring>
#include "panel_access.h"

namespace {

using P = TOpenGLWrelPanel;
using A = TOpenGLWrelPanelAccess;

} // namespace

TEST(PixelFormatDescriptor, FlagsForThePanelsWindowAndForTheProbe) {
    struct Case { const char* what; std::uint16_t flags; DWORD window; DWORD probe; };
    const Case cases[] = {
        {"constructed set", P::kConstructedPFDFlags, 0x25, 0x25 | PFD_SUPPORT_COMPOSITION},
        {"GDI instead of double buffer", 0x000D, 0x34, 0x34},
        {"neither GDI nor double buffer still double-buffers", 0x0009, 0x25, 0x25},
        {"GDI decides, not the double-buffer element", 0x0104, 0x10, 0x10},
        {"every element", P::kPFDFlagElementBits,
         0x4 | 0x8 | 0x10 | 0x20 | 0x1000 | 0x40 | 0x80 | 0x100 | 0x2 | 0x800,
         0x4 | 0x8 | 0x10 | 0x20 | 0x1000 | 0x40 | 0x80 | 0x100 | 0x2 | 0x800 | 0x8000},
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
    panel.SetcColorBits(0);
    panel.SetcDepthBits(255);
    panel.SetcAccBits(13);
    PIXELFORMATDESCRIPTOR expected{};
    expected.nSize = 40;
    expected.nVersion = 1;
    expected.dwFlags = 0x25;
    expected.iPixelType = PFD_TYPE_COLORINDEX;
    expected.cColorBits = 0;
    expected.cAlphaBits = 1;
    expected.cAccumBits = 13;
    expected.cDepthBits = 255;
    expected.iLayerType = PFD_MAIN_PLANE;
    for (bool probe : {false, true}) {
        PIXELFORMATDESCRIPTOR pfd = A::Compose(panel, probe);
        pfd.dwFlags &= ~PFD_SUPPORT_COMPOSITION;
        EXPECT_EQ(std::memcmp(&pfd, &expected, sizeof pfd), 0) << "probe " << probe;
    }
    panel.SetPixelType(P::f_PFD_TYPE_RGBA);
    EXPECT_EQ(A::Compose(panel, false).iPixelType, PFD_TYPE_RGBA);
}
