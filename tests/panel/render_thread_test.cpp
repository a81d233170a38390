// Rendering from a worker thread: the window's thread hands the context over and takes it back.
#include <gtest/gtest.h>
#include <future>
#include <thread>
#include "panel_rig.h"

namespace {

using panel_test::PanelRig;
using A = TOpenGLWrelPanelAccess;

std::uint32_t PixelAt(int x, int y) {
    GLubyte px[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return std::uint32_t{px[0]} << 16 | std::uint32_t{px[1]} << 8 | px[2];
}

void Clear(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace

TEST(RenderThread, AWorkerRendersWhileTheWindowsThreadLeavesTheContextAlone) {
    PanelRig rig;
    rig.Show();
    ASSERT_NE(A::RC(*rig.panel), nullptr);
    ASSERT_TRUE(rig.panel->ReleaseCurrent());
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    int resized = 0;
    struct TResizeCount {
        int* count;
        void Resized(TObject*) { ++*count; }
    } resizeCount{&resized};
    rig.panel->SetOnResize(TNotifyEvent::Bind<&TResizeCount::Resized>(&resizeCount));
    rig.log.Clear();
    rig.Repaint();
    rig.panel->SetBounds(10, 10, 66, 48);
    EXPECT_EQ(rig.Names(), std::vector<std::string>{}) << "paints and resizes leave the handed-over context alone";
    const std::size_t swapsBefore = rig.swapBuffers.CallCount();

    struct TWorkerSaw {
        bool made = false;
        HGLRC current = nullptr;
        std::uint32_t drawn = 0;
        bool released = false;
    };
    std::promise<void> holding, goOn;
    TWorkerSaw saw;
    std::thread worker([&] {
        saw.made = rig.panel->MakeCurrent();
        saw.current = wglGetCurrentContext();
        Clear(1, 0, 0);
        rig.panel->Present();
        holding.set_value();
        goOn.get_future().wait();
        Clear(0, 1, 0);
        glFinish();
        saw.drawn = PixelAt(5, 5);
        saw.released = rig.panel->ReleaseCurrent();
    });
    holding.get_future().wait();
    // While the worker holds it, the window's thread cannot take it, grab with it or paint with it.
    EXPECT_FALSE(rig.panel->MakeCurrent());
    EXPECT_TRUE(rig.panel->GrabFrame().Empty());
    rig.Repaint();
    // OnResize without a new size (a resize would renew the drawable under the worker's feet).
    SendMessageW(rig.panel->Handle(), WM_DPICHANGED_AFTERPARENT, 0, 0);
    goOn.set_value();
    worker.join();

    EXPECT_TRUE(saw.made);
    EXPECT_EQ(saw.current, A::RC(*rig.panel));
    EXPECT_EQ(saw.drawn, 0x00FF00u);
    EXPECT_TRUE(saw.released);
    EXPECT_EQ(rig.swapBuffers.CallCount() - swapsBefore, 1u) << "the worker's only";
    const std::vector<String> whileHeld = rig.errors;
    ASSERT_EQ(whileHeld.size(), 2u);
    // The system refuses a context that is current on another thread as busy.
    EXPECT_EQ(whileHeld[0], panel_test::Report("wglMakeCurrent:", ERROR_BUSY));
    EXPECT_EQ(whileHeld[1], String("GrabFrame: the rendering context is with another thread"));
    const std::vector<std::string> names = rig.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "OnPaint"), 0);
    EXPECT_EQ(resized, 2) << "the host still hears of each resize";

    // Taken back: the worker's last drawing is in the window's back buffer, and paints draw again.
    rig.errors.clear();
    ASSERT_TRUE(rig.panel->MakeCurrent());
    EXPECT_EQ(PixelAt(5, 5), 0x00FF00u);
    rig.log.Clear();
    rig.Repaint();
    const std::vector<std::string> after = rig.Names();
    EXPECT_EQ(std::count(after.begin(), after.end(), "OnPaint"), 1);
    EXPECT_TRUE(rig.errors.empty());
}

// The window belongs to its thread: another thread cannot destroy it, so a re-creation asked from
// there is a programming error, refused before anything is touched.
TEST(RenderThread, ARecreationAskedFromAnotherThreadRaisesAndChangesNothing) {
    PanelRig rig;
    rig.Show();
    const HWND window = rig.panel->Handle();
    const HGLRC context = A::RC(*rig.panel);
    ASSERT_NE(context, nullptr);
    rig.log.Clear();
    std::string raised;
    std::thread worker([&] {
        try {
            rig.panel->RecreateContext();
        } catch (const Exception& e) { raised = e.Message().ToUtf8(); }
    });
    worker.join();
    EXPECT_EQ(raised, "RecreateContext: called on a thread other than the window's");
    EXPECT_EQ(rig.panel->Handle(), window);
    EXPECT_EQ(GetWindowThreadProcessId(rig.panel->Handle(), nullptr), GetCurrentThreadId());
    EXPECT_EQ(A::RC(*rig.panel), context);
    EXPECT_EQ(rig.Names(), std::vector<std::string>{});
    EXPECT_TRUE(rig.errors.empty());
}
