// Frame capture: what OnPaint drew, read before the swap, in each presentation and format.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include "panel_rig.h"
#include "tools/instrument/extension_functions.h"

namespace {

using panel_test::NewHook;
using panel_test::PanelModule;
using panel_test::PanelRig;
using P = TOpenGLWrelPanel;

constexpr std::uint32_t kBottom = 0x2080C0, kTop = 0xF04010;

// A context that cannot turn rows as it reads them (no GL_MESA_pack_invert listed): the grab reads
// each row into its place. Without glGetStringi the panel looks in the one extension string, here
// a list holding only a longer name that begins like it.
struct WithoutPackInvert {
    hooks::ExtensionFunctions stringi{PanelModule(), {{"glGetStringi", nullptr}}};
    WREL_HOOK(glGetString) getString{PanelModule(), "opengl32.dll"};
    WithoutPackInvert() {
        getString.Replace([this](GLenum name) {
            return name == GL_EXTENSIONS
                       ? reinterpret_cast<const GLubyte*>("GL_ARB_multisample GL_MESA_pack_invert_rows")
                       : getString.CallReal(name);
        });
    }
};

// Whether each of the four corners of the halves holds its colour.
void ExpectHalves(const TFrameImage& image, std::uint32_t top, std::uint32_t bottom) {
    ASSERT_EQ(image.Width, 64);
    ASSERT_EQ(image.Height, 48);
    ASSERT_EQ(image.Pixels.size(), 64u * 48u);
    for (int x : {0, 63}) {
        for (int y : {0, 23}) EXPECT_EQ(image.Pixel(x, y), 0xFF000000 | top) << x << "," << y;
        for (int y : {24, 47}) EXPECT_EQ(image.Pixel(x, y), 0xFF000000 | bottom) << x << "," << y;
    }
}

void Fill(std::uint32_t rgb, GLint y, GLsizei height) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, y, 64, height);
    glClearColor(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// The lower half of the 64 x 48 panel in one colour, the upper in another: a capture that is
// not turned top-down shows them swapped.
void DrawHalves() {
    Fill(kBottom, 0, 24);
    Fill(kTop, 24, 24);
}

} // namespace

TEST(FrameCapture, GrabsWhatOnPaintDrewBeforeTheSwap) {
    struct Case {
        const char* what;
        P::TOpenGLSwapBuffers swap;
        std::uint16_t flags;
        bool palette;
        bool hostPresents;
        std::size_t swaps;
    };
    const Case cases[] = {
        {"Auto, double buffer", P::Auto, P::kConstructedPFDFlags, false, false, 1},
        {"Manual, presented later", P::Manual, P::kConstructedPFDFlags, false, false, 0},
        {"Manual, presented in OnPaint", P::Manual, P::kConstructedPFDFlags, false, true, 1},
        {"Auto, single buffer", P::Auto, 0x000D, false, false, 0},
        {"Auto, palette format", P::Auto, P::kConstructedPFDFlags, true, false, 1},
    };
    for (const Case& c : cases) {
        for (const bool byRows : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byRows ? ", row by row" : ", rows turned by the context"));
            PanelRig rig;
            std::optional<WithoutPackInvert> rows;
            if (byRows) rows.emplace();
            WREL_HOOK(glReadPixels) readPixels(PanelModule(), "opengl32.dll");
            if (c.palette) rig.DescribePaletteFormat();
            rig.panel->SetGLSwapBuffers(c.swap);
            rig.panel->SetPFDFlags(P::TPFDFlagSet::FromBits(c.flags));
            rig.onPaint = [&] {
                DrawHalves();
                if (c.hostPresents) rig.panel->Present();
            };
            // After a swap the back buffer's content is undefined; this display keeps it, so the
            // swap here clears it, as many drivers' exchange would.
            rig.swapBuffers.Replace([&](HDC dc) {
                const BOOL swapped = rig.swapBuffers.CallReal(dc);
                Fill(0, 0, 48);
                return swapped;
            });
            rig.Show();
            ASSERT_EQ(TOpenGLWrelPanelAccess::Palette(*rig.panel) != nullptr, c.palette);
            const std::size_t swapsBefore = rig.swapBuffers.CallCount();
            const TFrameImage image = rig.panel->GrabFrame();
            EXPECT_EQ(rig.swapBuffers.CallCount() - swapsBefore, c.swaps);
            EXPECT_EQ(readPixels.CallCount(), byRows ? 48u : 1u);
            ExpectHalves(image, kTop, kBottom);
            EXPECT_TRUE(rig.errors.empty());
        }
    }
}

// Frame after frame into one image: the second grab of the same size allocates nothing and
// overwrites the pixels in place, on either read path.
TEST(FrameCapture, AGrabIntoAHeldImageReusesItsPixels) {
    for (const bool byRows : {false, true}) {
        SCOPED_TRACE(byRows ? "row by row" : "rows turned by the context");
        PanelRig rig;
        std::optional<WithoutPackInvert> rows;
        if (byRows) rows.emplace();
        NewHook allocateObject(PanelModule(), "libstdc++-6.dll");
        bool swapped = false;
        rig.onPaint = [&] {
            Fill(swapped ? kTop : kBottom, 0, 24);
            Fill(swapped ? kBottom : kTop, 24, 24);
        };
        rig.Show();
        TFrameImage image;
        ASSERT_TRUE(rig.panel->GrabFrame(image));
        ExpectHalves(image, kTop, kBottom);
        const std::uint32_t* pixels = image.Pixels.data();
        const std::size_t objects = allocateObject.CallCount(), blocks = rig.allocate.CallCount();
        swapped = true;
        ASSERT_TRUE(rig.panel->GrabFrame(image));
        EXPECT_EQ(allocateObject.CallCount(), objects);
        EXPECT_EQ(rig.allocate.CallCount(), blocks);
        EXPECT_EQ(image.Pixels.data(), pixels);
        ExpectHalves(image, kBottom, kTop);
        EXPECT_TRUE(rig.errors.empty());
    }
}

TEST(FrameCapture, TheRequestEndsWithTheGrabAndLeavesTheHostsReadState) {
    PanelRig rig;
    WREL_HOOK(glReadPixels) readPixels(PanelModule(), "opengl32.dll");
    GLint readBuffer = 0, alignment = 0;
    rig.onPaint = [&] {
        DrawHalves();
        glReadBuffer(GL_FRONT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 7);
    };
    rig.Show();
    const TFrameImage image = rig.panel->GrabFrame();
    EXPECT_EQ(image.Pixel(0, 0) & 0xFFFFFF, kTop);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(readBuffer, GL_FRONT);
    EXPECT_EQ(alignment, 1);
    // The rows were turned by the context for the read only.
    GLint invert = -1;
    glGetIntegerv(0x8758 /* GL_PACK_INVERT_MESA */, &invert);
    EXPECT_EQ(invert, GL_FALSE);
    rig.Repaint();
    EXPECT_EQ(readPixels.CallCount(), 1u);

    // A grab whose OnPaint raises leaves no request behind either.
    rig.onPaint = [] { throw std::runtime_error("host"); };
    EXPECT_THROW(rig.panel->GrabFrame(), std::runtime_error);
    rig.onPaint = {};
    rig.Repaint();
    EXPECT_EQ(readPixels.CallCount(), 1u);
    EXPECT_TRUE(rig.errors.empty());
}

TEST(FrameCapture, NoFrameGivesAnEmptyImageAndSaysWhy) {
    struct Case {
        const char* what;
        bool window;
        bool designing;
        bool onPaint;
        const char* error;
    };
    const Case cases[] = {
        {"no window", false, false, true, "GrabFrame: the panel has no rendering context"},
        {"design mode", true, true, true,
         "GrabFrame: no frame was painted (design mode, or no OnPaint handler, or a palette failure)"},
        {"no OnPaint", true, false, false,
         "GrabFrame: no frame was painted (design mode, or no OnPaint handler, or a palette failure)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        if (c.window) rig.Show();
        rig.panel->SetDesigning(c.designing);
        if (!c.onPaint) rig.panel->SetOnPaint({});
        const TFrameImage image = rig.panel->GrabFrame();
        EXPECT_TRUE(image.Empty());
        EXPECT_EQ(image.Width, 0);
        // A held image comes back empty, with its storage kept for the next grab.
        TFrameImage held{3, 2, std::vector<std::uint32_t>(6, 1)};
        EXPECT_FALSE(rig.panel->GrabFrame(held));
        EXPECT_TRUE(held.Empty());
        EXPECT_EQ(held.Width, 0);
        EXPECT_EQ(held.Height, 0);
        EXPECT_GE(held.Pixels.capacity(), 6u);
        EXPECT_EQ(rig.errors, (std::vector<String>{c.error, c.error}));
    }
}

// A state query of the grab that answers nothing (it leaves its value alone): the grab says so,
// reads nothing and changes nothing, so the host's own reads go on working.
TEST(FrameCapture, AGrabThatCannotReadTheStateItNeedsSaysSoAndLeavesItAlone) {
    const std::pair<GLenum, const char*> cases[] = {
        {GL_READ_BUFFER, "GL_READ_BUFFER"}, {GL_DRAW_BUFFER, "GL_DRAW_BUFFER"}, {GL_PACK_ALIGNMENT, "the pack state"}};
    for (const auto& [failing, name] : cases) {
        SCOPED_TRACE(name);
        PanelRig rig;
        rig.onPaint = [] { DrawHalves(); };
        rig.Show();
        {
            WREL_HOOK(glGetIntegerv) getIntegerv(PanelModule(), "opengl32.dll");
            getIntegerv.Replace([&](GLenum query, GLint* value) {
                if (query != failing) getIntegerv.CallReal(query, value);
            });
            TFrameImage held;
            EXPECT_FALSE(rig.panel->GrabFrame(held));
            EXPECT_TRUE(held.Empty());
        }
        EXPECT_EQ(rig.errors, std::vector<String>{String("GrabFrame: glGetIntegerv gave no ") + name +
                                                  "; the frame was not read and the context's state was left as it was"});
        // The host reads the frame it drew, with the read buffer as it was.
        rig.panel->SetGLSwapBuffers(P::Manual);
        rig.Repaint();
        ASSERT_TRUE(rig.panel->MakeCurrent());
        GLint readBuffer = 0;
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        EXPECT_EQ(readBuffer, GL_BACK);
        GLubyte px[4] = {};
        glReadPixels(5, 40, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(std::uint32_t{px[0]} << 16 | std::uint32_t{px[1]} << 8 | px[2], kTop);
        // And the next grab works.
        rig.errors.clear();
        EXPECT_EQ(rig.panel->GrabFrame().Pixel(0, 0) & 0xFFFFFF, kTop);
        EXPECT_TRUE(rig.errors.empty());
    }
}
