// A lost context: the status query after each paint, one report, a new window and context, and
// every handle given back once.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <vector>
#include "gl_readback.h"
#include "panel_rig.h"
#include "rtl/exceptions.h"
#include "tools/instrument/extension_functions.h"

namespace {

using panel_test::PanelModule;
using panel_test::PanelRig;
using A = TOpenGLWrelPanelAccess;

// The test's glGetGraphicsResetStatus: the driver here never loses a context, so the test says
// when it did. Answers a reset at the paint numbered `resetAt` (from 1), no error otherwise.
struct TResetScript {
    int calls = 0;
    int resetAt = 0;
    GLenum status = GL_GUILTY_CONTEXT_RESET;
};
TResetScript g_reset;

GLenum APIENTRY ResetStatusForTest() { return ++g_reset.calls == g_reset.resetAt ? g_reset.status : GL_NO_ERROR; }

TOpenGLContextRequest RobustCore45() { return {4, 5, TOpenGLProfile::Core, false, false, true}; }

// How often each handle was given back.
template <std::size_t Index, class Hook> std::map<std::uintptr_t, int> Releases(const Hook& hook) {
    std::map<std::uintptr_t, int> counts;
    for (const auto& call : hook.Calls()) ++counts[reinterpret_cast<std::uintptr_t>(std::get<Index>(call))];
    return counts;
}

} // namespace

TEST(ContextReset, AResetIsReportedOnceAndTheContextMadeAgain) {
    struct Case {
        const char* what;
        GLenum status;
        const char* text;
        bool onErrorRaises;
    };
    const Case cases[] = {
        {"guilty", GL_GUILTY_CONTEXT_RESET, "guilty context reset (this context caused it)", false},
        {"innocent", GL_INNOCENT_CONTEXT_RESET, "innocent context reset (another context caused it)", false},
        {"unknown, OnError raising", GL_UNKNOWN_CONTEXT_RESET, "unknown context reset (the cause is not known)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_reset = {0, 3, c.status};
        std::vector<HGLRC> made;
        std::vector<HDC> devices;
        {
            PanelRig rig;
            hooks::ExtensionFunctions ext(PanelModule(),
                                          {{"glGetGraphicsResetStatus", hooks::AsProc(&ResetStatusForTest)}});
            rig.panel->SetContextRequest(RobustCore45());
            int inits = 0;
            // The host's objects: made in OnInit, in whichever context is new.
            rig.onInit = [&] {
                ++inits;
                made.push_back(A::RC(*rig.panel));
                devices.push_back(rig.panel->DC());
            };
            if (c.onErrorRaises) rig.onError = [](const String& m) { throw Exception(m); };
            rig.Show();
            ASSERT_EQ(inits, 1);
            const int callsAtStart = g_reset.calls;
            g_reset.resetAt = callsAtStart + 2;
            const HWND first = rig.panel->Handle();
            // Real paints, so that the window is made again inside its own WM_PAINT; the raising
            // one is called directly, so that its exception reaches the test.
            for (int paint = 0; paint < 4; ++paint) {
                if (c.onErrorRaises && paint == 1) EXPECT_THROW(A::Paint(*rig.panel), Exception);
                else rig.Repaint();
            }
            // One query per paint: the lost context's, then the new one's.
            EXPECT_EQ(g_reset.calls - callsAtStart, 4);
            ASSERT_EQ(rig.errors.size(), 1u);
            EXPECT_EQ(rig.errors[0],
                      String("glGetGraphicsResetStatus: ") + c.text + "; the panel makes its context again");
            // OnPreInit and OnInit again, on a new window with a new context, which draws.
            EXPECT_EQ(inits, 2);
            EXPECT_EQ(rig.preInitHadWindow.size(), 2u);
            EXPECT_NE(rig.panel->Handle(), first);
            ASSERT_EQ(made.size(), 2u);
            EXPECT_NE(made[1], nullptr);
            EXPECT_EQ(wglGetCurrentContext(), made[1]);
            EXPECT_EQ(panel_test::GlInteger(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT,
                      GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT);
            rig.DropWindow();
            // Every context made (each creation's legacy one and its robust one) deleted once, every
            // device context given back once.
            const auto deleted = Releases<0>(rig.deleteContext);
            EXPECT_EQ(rig.deleteContext.CallCount(), 2u * rig.createContext.CallCount());
            for (const auto& [handle, times] : deleted) EXPECT_EQ(times, 1) << "context " << handle;
            for (const HGLRC rc : made) EXPECT_EQ(deleted.count(reinterpret_cast<std::uintptr_t>(rc)), 1u);
            const auto released = Releases<1>(rig.releaseDC);
            for (const HDC dc : devices) EXPECT_EQ(released.count(reinterpret_cast<std::uintptr_t>(dc)), 1u);
        }
    }
}

TEST(ContextReset, OnlyARobustContextIsWatched) {
    for (const bool robust : {false, true}) {
        SCOPED_TRACE(robust ? "robust" : "not robust");
        PanelRig rig;
        hooks::ExtensionFunctions ext(PanelModule(),
                                      {{"glGetGraphicsResetStatus", hooks::AsProc(&ResetStatusForTest)}});
        TOpenGLContextRequest request = RobustCore45();
        request.Robust = robust;
        rig.panel->SetContextRequest(request);
        rig.MakeWindow();
        g_reset = {0, 1, GL_GUILTY_CONTEXT_RESET};
        A::Paint(*rig.panel);
        EXPECT_EQ(g_reset.calls, robust ? 1 : 0);
        EXPECT_EQ(rig.errors.size(), robust ? 1u : 0u);
    }
}

namespace {

// A driver that loses every context, at every paint; a panel that never lets go stops the test at
// the cap instead of holding the message loop for ever.
constexpr int kResetCap = 50;
int g_lostCalls = 0;
GLenum APIENTRY AlwaysLost() { return ++g_lostCalls <= kResetCap ? GL_GUILTY_CONTEXT_RESET : GL_NO_ERROR; }
// Lost at every other paint: each new context paints well once before it is lost.
GLenum APIENTRY LostEveryOtherPaint() { return ++g_lostCalls % 2 == 1 ? GL_GUILTY_CONTEXT_RESET : GL_NO_ERROR; }

} // namespace

TEST(ContextReset, AContextLostAtEveryPaintIsMadeAgainOnlyAFewTimesInARow) {
    g_lostCalls = 0;
    PanelRig rig;
    hooks::ExtensionFunctions ext(PanelModule(), {{"glGetGraphicsResetStatus", hooks::AsProc(&AlwaysLost)}});
    rig.panel->SetContextRequest(RobustCore45());
    int inits = 0;
    rig.onInit = [&] { ++inits; };
    // The new windows' own paints lose their contexts too, all inside this one pump.
    rig.Show();
    Application->ProcessMessages();
    EXPECT_EQ(inits, 4);
    EXPECT_EQ(g_lostCalls, 4);
    const String again("glGetGraphicsResetStatus: guilty context reset (this context caused it); the panel makes its "
                       "context again");
    EXPECT_EQ(rig.errors, (std::vector<String>{again, again, again,
                                               "glGetGraphicsResetStatus: guilty context reset (this context caused "
                                               "it); lost again after 3 new contexts in a row, the panel stops making "
                                               "it again"}));
    // The last lost context stays: paints go on without asking, until the host makes it again.
    rig.Repaint();
    EXPECT_EQ(g_lostCalls, 4);
    rig.errors.clear();
    rig.panel->RecreateContext();
    Application->ProcessMessages();
    EXPECT_EQ(inits, 8);
    EXPECT_EQ(rig.errors.size(), 4u);
}

TEST(ContextReset, APaintThatFindsTheContextWellStartsTheCountAgain) {
    g_lostCalls = 0;
    PanelRig rig;
    hooks::ExtensionFunctions ext(PanelModule(), {{"glGetGraphicsResetStatus", hooks::AsProc(&LostEveryOtherPaint)}});
    rig.panel->SetContextRequest(RobustCore45());
    int inits = 0;
    rig.onInit = [&] { ++inits; };
    rig.Show();
    for (int paint = 0; paint < 8; ++paint) rig.Repaint();
    EXPECT_GT(inits, 4);
    EXPECT_EQ(rig.errors.size(), static_cast<std::size_t>(inits - 1));
    for (const String& e : rig.errors) EXPECT_TRUE(e.ToUtf8().ends_with("; the panel makes its context again")) << e;
}
