// The paint cycle: what a paint calls, the frame-rate figure, and real pixels.
#include <gtest/gtest.h>
#include <array>
#include "panel_rig.h"

namespace {

using panel_test::PanelRig;
using A = TOpenGLWrelPanelAccess;
using P = TOpenGLWrelPanel;
using Names = std::vector<std::string>;
using Rgb = std::array<int, 3>;

// Reads from the read buffer of the context that is current on this thread; in a double-buffered
// context that is by default the back buffer, so it has to run before a swap. OpenGL counts y from
// the bottom edge. Alpha is dropped.
Rgb PixelAt(int x, int y) {
    GLubyte px[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
}

// Channels come in as 0 to 255 and go to OpenGL as 0 to 1: 128 becomes about 0.502, which an 8-bit
// channel stores as 128 again.
void Clear(const Rgb& c) {
    glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace

TEST(PaintCycle, CallsOfAPaintOnTheWindow) {
    struct Case {
        const char* what;
        P::TOpenGLSwapBuffers swap;
        std::uint16_t flags;
        Names calls;
    };
    // The context the creation made current is trusted: nothing is asked of the system.
    const Names swapped = {"QueryPerformanceCounter", "OnPaint", "glFinish", "SwapBuffers", "QueryPerformanceCounter"};
    const Names presentedByHost = {"QueryPerformanceCounter", "OnPaint", "QueryPerformanceCounter"};
    const Case cases[] = {
        {"Auto, double buffer", P::Auto, P::kConstructedPFDFlags, swapped},
        {"Manual, double buffer", P::Manual, P::kConstructedPFDFlags, presentedByHost},
        {"Auto, GDI support", P::Auto, 0x000D, presentedByHost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        rig.panel->SetGLSwapBuffers(c.swap);
        rig.panel->SetPFDFlags(P::TPFDFlagSet::FromBits(c.flags));
        rig.panel->SetFps_Enabled(true);
        rig.Show();
        ASSERT_NE(A::RC(*rig.panel), nullptr);
        rig.log.Clear();
        rig.Repaint();
        EXPECT_EQ(rig.Names(), c.calls);
        EXPECT_TRUE(rig.errors.empty());
    }
}

// Calls Paint directly on a panel that was never shown, so no context exists and no list has a
// context query or a swap. The design-mode row has both a handler and the measurement switched on,
// and still expects nothing at all.
TEST(PaintCycle, WithoutAWindowsContextOrInDesignModeOnlyWhatIsAskedFor) {
    struct Case {
        const char* what;
        bool designing;
        bool onPaint;
        Names calls;
    };
    const Case cases[] = {
        {"design mode", true, true, {}},
        {"no handler", false, false, {"QueryPerformanceCounter", "QueryPerformanceCounter"}},
        // A failed creation leaves no context: the host still gets its paint.
        {"no context", false, true, {"QueryPerformanceCounter", "OnPaint", "QueryPerformanceCounter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        rig.panel->SetDesigning(c.designing);
        rig.panel->SetFps_Enabled(true);
        // The rig's constructor has bound a handler, so the row without one has to clear it.
        if (!c.onPaint) rig.panel->SetOnPaint({});
        A::Paint(*rig.panel);
        EXPECT_EQ(rig.Names(), c.calls);
    }
}

// The figure is the frequency divided by the ticks between the two readings, cut towards zero:
// 1000000 / 16000 = 62.5 gives 62, and 1000000 / -30000 = -33.3 gives -33, where rounding down
// would give -34.
TEST(PaintCycle, FrameRateIsTheTruncatedRateOfThePaintsDuration) {
    struct Case {
        const char* what;
        std::int64_t frequency;
        LONGLONG ticks;
        int fps;
    };
    const Case cases[] = {
        {"0.016 s", 1000000, 16000, 62},
        {"0.03 s", 1000000, 30000, 33},
        {"counter went back", 1000000, -30000, -33},
        {"equal readings keep the figure", 1000000, 0, 62},
        {"no counter frequency keeps the figure", 0, 16000, 62},
    };
    // One panel serves all rows, so the figure of one row is still there when the next begins.
    PanelRig rig;
    rig.panel->SetFps_Enabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows that keep the figure need one to keep. The row before the first of them leaves
        // -33, so a paint of 16000 ticks sets 62 first.
        if (c.ticks == 0 || c.frequency == 0) {
            // Starts from a known figure.
            A::SetPerfFrequency(*rig.panel, 1000000);
            rig.ScriptCounter({0, 16000});
            A::Paint(*rig.panel);
        }
        A::SetPerfFrequency(*rig.panel, c.frequency);
        rig.ScriptCounter({1000000, 1000000 + c.ticks});
        A::Paint(*rig.panel);
        EXPECT_EQ(rig.panel->Fps(), c.fps);
    }
}

// The decision to measure is taken when a paint starts, and switching off also drops the closing
// reading. The script has four readings, of which three are used.
TEST(PaintCycle, SwitchingTheMeasurementDuringAPaintTakesEffectAtTheNext) {
    PanelRig rig;
    A::SetPerfFrequency(*rig.panel, 1000000);
    rig.ScriptCounter({0, 16000, 0, 30000});
    rig.onPaint = [&] { rig.panel->SetFps_Enabled(true); };
    A::Paint(*rig.panel);
    // The first paint began with the measurement off, so switching it on inside OnPaint reads
    // nothing, not even at the end.
    EXPECT_EQ(rig.counter.CallCount(), 0u);
    rig.onPaint = {};
    A::Paint(*rig.panel);
    EXPECT_EQ(rig.panel->Fps(), 62);
    rig.onPaint = [&] { rig.panel->SetFps_Enabled(false); };
    A::Paint(*rig.panel);
    // Two readings belong to the second paint and one to the start of the third. Had the third
    // also read its end, the 30000 ticks would have turned the figure into 33.
    EXPECT_EQ(rig.counter.CallCount(), 3u);
    EXPECT_EQ(rig.panel->Fps(), 62);
}

TEST(PaintCycle, OnPaintDrawsIntoThePanelsWindow) {
    PanelRig rig;
    std::vector<Rgb> seen;
    // The pixel is read inside the event, because the swap that follows leaves the back buffer's
    // content undefined.
    rig.onPaint = [&] {
        Clear({255, 128, 0});
        seen.push_back(PixelAt(5, 5));
    };
    rig.Show();
    rig.Repaint();
    ASSERT_FALSE(seen.empty());
    // Show may already have painted, so there can be more than one sample, and each has to match.
    // The tolerance of 1 allows for rounding in the colour conversion.
    for (const Rgb& pixel : seen) {
        EXPECT_NEAR(pixel[0], 255, 1);
        EXPECT_NEAR(pixel[1], 128, 1);
        EXPECT_NEAR(pixel[2], 0, 1);
    }
}

// Each paint first reads what its own back buffer holds (the panel's colour from the paint before),
// then clears to its colour: a paint drawing into the other panel's context would show there.
TEST(PaintCycle, TwoPanelsOnOneFormEachKeepTheirOwnColour) {
    PanelRig rig;
    struct TSecond {
        TOpenGLWrelPanel* panel;
        std::vector<Rgb> before;
        void Paint(TObject*) {
            before.push_back(PixelAt(5, 5));
            Clear({0, 0, 255});
        }
    } second{new TOpenGLWrelPanel(rig.form), {}};
    second.panel->SetParent(rig.form);
    second.panel->SetBounds(100, 10, 64, 48);
    second.panel->SetGLSwapBuffers(P::Manual);
    second.panel->SetOnPaint(TNotifyEvent::Bind<&TSecond::Paint>(&second));
    // With Manual on both panels no paint swaps, so each back buffer still holds its last colour
    // when the next paint reads it.
    rig.panel->SetGLSwapBuffers(P::Manual);
    std::vector<Rgb> before;
    rig.onPaint = [&] {
        before.push_back(PixelAt(5, 5));
        Clear({255, 0, 0});
    };
    rig.Show();
    // The panels take turns, so each paint in the second round follows one of the other panel,
    // whose context was the last in use.
    for (int round = 0; round < 2; ++round) {
        rig.Repaint();
        RedrawWindow(second.panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // The first sample of a panel reads a buffer that nothing has drawn to yet. With at least two
    // samples, the last one is sure to follow a paint of the same panel.
    ASSERT_GE(before.size(), 2u);
    ASSERT_GE(second.before.size(), 2u);
    EXPECT_EQ(before.back(), (Rgb{255, 0, 0}));
    EXPECT_EQ(second.before.back(), (Rgb{0, 0, 255}));
    EXPECT_TRUE(rig.errors.empty());
}

// The documented use of OnResize, a viewport for the new size, with two panels of different sizes:
// each sets its own, whichever context was current before.
TEST(PaintCycle, OnResizeRunsWithThePanelsOwnContextCurrent) {
    PanelRig rig;
    struct THost {
        P* panel;
        bool ownContext = true;
        void Resized(TObject*) {
            // A resize can arrive before the panel has a context, and then there is no viewport to
            // set.
            if (!A::RC(*panel)) return;
            // Once false it stays false, so a single resize under the wrong context is enough to
            // fail the test.
            ownContext = ownContext && wglGetCurrentContext() == A::RC(*panel);
            glViewport(0, 0, panel->Width(), panel->Height());
        }
    };
    auto* second = new P(rig.form);
    second->SetParent(rig.form);
    second->SetBounds(100, 10, 64, 48);
    THost hosts[] = {{rig.panel}, {second}};
    for (THost& host : hosts) host.panel->SetOnResize(TNotifyEvent::Bind<&THost::Resized>(&host));
    rig.Show();
    // The other panel's context is current when the first one is resized.
    ASSERT_TRUE(second->MakeCurrent());
    rig.panel->SetBounds(10, 10, 40, 30);
    second->SetBounds(100, 10, 90, 70);
    for (THost& host : hosts) {
        SCOPED_TRACE(host.panel == second ? "second" : "first");
        // This would also hold if Resized had never run; the viewport comparison below is what
        // shows that it did.
        EXPECT_TRUE(host.ownContext);
        // The viewport is state of the context, so each panel's own has to be current before it is
        // queried. The first panel should report 0, 0, 40, 30 and the second 0, 0, 90, 70.
        ASSERT_TRUE(host.panel->MakeCurrent());
        std::array<GLint, 4> viewport{};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, host.panel->Width(), host.panel->Height()}));
    }
    EXPECT_TRUE(rig.errors.empty());
}

// A paint trusts what the panel's own calls made current; after any of them changed it, the paint
// asks and makes its own context current on its own window again.
TEST(PaintCycle, APaintTakesItsContextBackAfterThePanelsCallsChangedIt) {
    struct Case {
        const char* what;
        std::function<void(P& first, P& second)> change;
        Names calls;
    };
    const Names takenBack = {"wglGetCurrentContext", "wglMakeCurrent", "OnPaint", "glFinish", "SwapBuffers"};
    const Case cases[] = {
        {"the other panel made its own current", [](P&, P& second) { second.MakeCurrent(); }, takenBack},
        {"the other panel's creation", [](P&, P& second) { second.RecreateContext(); }, takenBack},
        // The host put the panel's context on another window; MakeCurrent sees the device context.
        {"the host moved it to another window, then called MakeCurrent",
         [](P& first, P& second) {
             wglMakeCurrent(second.DC(), A::RC(first));
             first.MakeCurrent();
         },
         {"OnPaint", "glFinish", "SwapBuffers"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        auto* second = new P(rig.form);
        second->SetParent(rig.form);
        second->SetBounds(100, 10, 64, 48);
        bool own = false;
        rig.onPaint = [&] { own = wglGetCurrentContext() == A::RC(*rig.panel) && wglGetCurrentDC() == rig.panel->DC(); };
        rig.Show();
        c.change(*rig.panel, *second);
        rig.log.Clear();
        rig.Repaint();
        EXPECT_EQ(rig.Names(), c.calls);
        EXPECT_TRUE(own);
        EXPECT_TRUE(rig.errors.empty());
    }
}
