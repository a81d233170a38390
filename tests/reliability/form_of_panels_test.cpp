// A form of two panels that share, with context and format requests, a swap interval and frame
// statistics: a handler raising in one panel's OnPreInit while the form is shown reaches the
// application, and both panels get their windows and draw.
#include <gtest/gtest.h>
#include <windows.h>
#include <GL/gl.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "panel/Topenglwrelpanel.h"
#include "tests/panel/panel_rig.h"
#include "tools/instrument/import_hook.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace reliability {
namespace {

// Handlers shared by both panels, which tell them apart by comparing the sender with panels[0];
// panels must therefore be filled before an event can fire. The panels and the application hold
// pointers to this object, so it has to outlive the form.
struct Watch {
    std::vector<String> escaped;
    int paints[2] = {};
    // Minus one marks a panel that never painted; a packed colour is never negative.
    long pixel[2] = {-1, -1};
    TOpenGLWrelPanel* panels[2] = {};
    std::function<void()> raise[2];

    void Escaped(TObject*, const Exception& e) { escaped.push_back(e.Message()); }
    void PreInit(TObject* sender) {
        const int i = sender == panels[0] ? 0 : 1;
        // Moved out before the call because the call raises and nothing after it would run to
        // clear the step. A second raise, at the re-creation, would break the expected single
        // entry in escaped.
        if (auto once = std::move(raise[i])) once();
    }
    void Paint(TObject* sender) {
        const int i = sender == panels[0] ? 0 : 1;
        ++paints[i];
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Zeroed so that a read that fails gives black, which the test tells from the green just
        // cleared. Green packs to 255 << 8, that is 0x00FF00.
        GLubyte rgba[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        pixel[i] = (long{rgba[0]} << 16) | (long{rgba[1]} << 8) | long{rgba[2]};
    }
};

TEST(FormOfPanels, ARaiseInOnePanelsOnPreInitLeavesBothPanelsTheirWindows) {
    // An Exception and a std::exception hand on their own text; a thrown int has none, so the
    // application gets a fixed message.
    const struct {
        const char* what;
        std::function<void()> raise;
        String message;
    } kinds[] = {
        {"an Exception", [] { throw Exception("handler failed"); }, "handler failed"},
        {"a std::exception", [] { throw std::runtime_error("handler failed"); }, "handler failed"},
        {"an int", [] { throw 42; }, "Unknown exception"},
    };
    const TExceptionEvent former = Application->OnException;
    for (const auto& kind : kinds) {
        // Panel 1 shares with panel 0, so the raise is tried both in the panel shared from and in
        // the one sharing.
        for (int raising : {0, 1}) {
            SCOPED_TRACE(std::string(kind.what) + " in panel " + std::to_string(raising));
            // Declared before the form, so the form and its panels are destroyed first, while
            // their handlers still have an object to call.
            Watch watch;
            Application->OnException = TExceptionEvent::Bind<&Watch::Escaped>(&watch);
            const std::unique_ptr<TForm> form(new TForm(nullptr));
            form->SetBounds(0, 0, 260, 150);
            for (int i = 0; i < 2; ++i) {
                auto* panel = new TOpenGLWrelPanel(form.get());
                watch.panels[i] = panel;
                panel->SetParent(form.get());
                // The panels span 10 to 110 and 130 to 230, so neither covers the pixel the other
                // reads.
                panel->SetBounds(10 + 120 * i, 10, 100, 80);
                panel->SetContextRequest(TOpenGLContextRequest{});
                TOpenGLFormatRequest format;
                format.StencilBits = 8;
                panel->SetFormatRequest(format);
                panel->SetSwapInterval(1);
                panel->SetFrameStatisticsEnabled(true);
                panel->SetOnPreInit(TNotifyEvent::Bind<&Watch::PreInit>(&watch));
                panel->SetOnPaint(TNotifyEvent::Bind<&Watch::Paint>(&watch));
            }
            // Set after the loop, when both panels exist, and before Show creates their windows.
            watch.panels[1]->SetSharedWith(watch.panels[0]);
            watch.raise[raising] = kind.raise;

            EXPECT_NO_THROW({
                form->Show();
                Application->ProcessMessages();
            });
            EXPECT_EQ(watch.escaped, std::vector<String>{kind.message});
            // Only the other panel must have its window at this point; the raising one is checked
            // after the re-creation.
            EXPECT_TRUE(watch.panels[1 - raising]->HandleAllocated());
            // Re-created, both have a window and draw.
            for (TOpenGLWrelPanel* panel : watch.panels) panel->RecreateContext();
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(watch.panels[i]->HandleAllocated()) << "panel " << i << " has no window";
                // Earlier paints are dropped from the count. RDW_UPDATENOW has WM_PAINT handled
                // before RedrawWindow returns, so exactly one is expected.
                watch.paints[i] = 0;
                RedrawWindow(watch.panels[i]->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                EXPECT_EQ(watch.paints[i], 1) << "panel " << i;
                EXPECT_EQ(watch.pixel[i], 0x00FF00) << "panel " << i;
                EXPECT_GT(watch.panels[i]->FrameStatistics().Paints, 0) << "panel " << i;
            }
            EXPECT_EQ(watch.escaped.size(), 1u);
            // Put back before watch goes out of scope, as the bound handler points into it.
            Application->OnException = former;
        }
    }
}

// Freed with its form, whose one window destruction takes the panels' windows, each panel releases
// its context and its device context once, in its own WM_DESTROY.
TEST(FormOfPanels, FreeingTheShownFormReleasesEachPanelsContextOnce) {
    // A plain pointer holds the form because its deletion is the step under test. The hooks go in
    // before Show, where the windows are created, and are still there for the counts after the
    // delete.
    constexpr int kPanels = 6;
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 260, 150);
    for (int i = 0; i < kPanels; ++i) {
        auto* panel = new TOpenGLWrelPanel(form);
        panel->SetParent(form);
        panel->SetBounds(10 * i, 10, 100, 80);
    }
    WREL_HOOK(wglCreateContext) create(panel_test::PanelModule(), "opengl32.dll");
    WREL_HOOK(wglDeleteContext) release(panel_test::PanelModule(), "opengl32.dll");
    WREL_HOOK(ReleaseDC) releaseDC(panel_test::PanelModule(), "user32.dll");
    WREL_HOOK(GetDC) getDC(panel_test::PanelModule(), "user32.dll");
    std::vector<HGLRC> made, released;
    // Passes each call through and keeps the handle it returns, to be matched with the arguments
    // of wglDeleteContext.
    create.Replace([&](HDC dc) { return made.emplace_back(create.CallReal(dc)); });
    form->Show();
    Application->ProcessMessages();
    // Without this, two empty lists would compare equal below.
    ASSERT_EQ(create.CallCount(), std::size_t{kPanels});
    delete form;
    for (const auto& call : release.Calls()) released.push_back(std::get<0>(call));
    // Sorted because the order of destruction doesn't matter here. Duplicates stay in, so a
    // context released twice makes released longer than made.
    std::sort(made.begin(), made.end());
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, made);
    EXPECT_EQ(releaseDC.CallCount(), getDC.CallCount());
}

// OpenGL panels take their places among windowed siblings as any control does: a control listed
// later is in front, and moving one moves its window.
TEST(FormOfPanels, PanelsAreStackedInTheOrderOfTheirParentsList) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 260, 150);
    std::vector<TWinControl*> controls = {new TOpenGLWrelPanel(&form), new TPanel(&form), new TOpenGLWrelPanel(&form)};
    for (TWinControl* c : controls) {
        c->SetParent(&form);
        // Identical bounds, so the stacking order alone decides which control is seen.
        c->SetBounds(10, 10, 100, 80);
    }
    form.Show();
    Application->ProcessMessages();
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the list runs front to
    // back, the reverse of the creation order.
    auto topToBottom = [&] {
        std::vector<HWND> windows;
        for (HWND w = GetWindow(form.Handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) windows.push_back(w);
        return windows;
    };
    EXPECT_EQ(topToBottom(), (std::vector<HWND>{controls[2]->Handle(), controls[1]->Handle(), controls[0]->Handle()}));
    // From 2, 1, 0 the first move gives 0, 2, 1 and the second 0, 1, 2.
    controls[0]->BringToFront();
    controls[2]->SendToBack();
    EXPECT_EQ(topToBottom(), (std::vector<HWND>{controls[0]->Handle(), controls[1]->Handle(), controls[2]->Handle()}));
}

} // namespace
} // namespace reliability
