// The panel's window: its creation sequence, its guard, and the messages it keeps from the framework.
#include <gtest/gtest.h>
#include <stdexcept>
#include "panel_rig.h"

namespace {

using panel_test::PanelRig;
using panel_test::Report;
using A = TOpenGLWrelPanelAccess;
using Names = std::vector<std::string>;
using panel_test::kCreateFailed;

// Collects the exceptions that reach Application->OnException, that is, those no handler on the
// way has stopped.
struct TExceptionSink {
    std::vector<String> messages;
    void Handle(TObject*, const Exception& e) { messages.push_back(e.Message()); }
};

} // namespace

TEST(PanelWindow, ClassAndStylesCarryAPrivateDeviceContextAndClipping) {
    PanelRig rig;
    rig.MakeWindow();
    const HWND window = rig.panel->Handle();
    // CS_OWNDC gives the window one device context for its whole life, so the pixel format and the
    // rendering context stay tied to the same DC.
    EXPECT_NE(GetClassLongA(window, GCL_STYLE) & CS_OWNDC, 0u);
    // OpenGL windows need both clipping styles, or drawing could run over sibling and child
    // windows.
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              static_cast<LONG>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    // One entry, false: OnPreInit ran once, before there was a window handle.
    EXPECT_EQ(rig.preInitHadWindow, std::vector<bool>{false});
    EXPECT_TRUE(A::ParamsCreated(*rig.panel));
}

TEST(PanelWindow, OnInitRaisingIsReportedOnceAndLeavesAWorkingContext) {
    PanelRig rig;
    rig.onInit = [] { throw Exception("init failed"); };
    rig.MakeWindow();
    // The report is the general creation message; the text of the handler's own exception does not
    // appear in it.
    EXPECT_EQ(rig.errors, std::vector<String>{kCreateFailed});
    ASSERT_NE(A::RC(*rig.panel), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), A::RC(*rig.panel));
    // A real GL call shows that the context is usable and not merely present.
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(PanelWindow, OnErrorRaisingDuringTheFailureReportIsReportedOnceMore) {
    TExceptionSink sink;
    // Application outlives this test while the sink is a local, so the event is emptied again at
    // the end.
    Application->OnException = TExceptionEvent::Bind<&TExceptionSink::Handle>(&sink);
    for (const int raises : {1, 2}) {
        SCOPED_TRACE(raises);
        sink.messages.clear();
        PanelRig rig;
        // The first ChoosePixelFormat returns 0 with this last error, which makes the creation
        // fail.
        rig.choosePixelFormat.FailCall(1, 0, ERROR_INVALID_PIXEL_FORMAT);
        int failedReports = 0;
        rig.onError = [&](const String& message) {
            // Only the creation message is counted, as && skips the increment for the others. With
            // raises = 1 the first such report throws and the repeat is accepted; with 2 the
            // repeat throws too.
            if (message == kCreateFailed && ++failedReports <= raises) throw Exception("handler failed");
        };
        rig.MakeWindow();
        // The list is the same for both counts: the cause, the failed report and its one repeat. A
        // third attempt would show as a fourth entry.
        EXPECT_EQ(rig.errors, (std::vector<String>{Report("ChoosePixelFormat:", ERROR_INVALID_PIXEL_FORMAT),
                                                   kCreateFailed, kCreateFailed}));
        // The second raise leaves the handler; the framework's window procedure stops it there.
        EXPECT_EQ(sink.messages, raises == 2 ? std::vector<String>{"handler failed"} : std::vector<String>{});
        // The window itself survives, although it has no usable format.
        EXPECT_TRUE(rig.panel->HandleAllocated());
    }
    Application->OnException = {};
}

TEST(PanelWindow, BackgroundIsErasedOnlyInDesignMode) {
    for (const bool designing : {false, true}) {
        PanelRig rig;
        rig.panel->SetDesigning(designing);
        rig.MakeWindow();
        const HWND window = rig.panel->Handle();
        const HDC dc = GetDC(window);
        // The answer to WM_ERASEBKGND says whether the background was erased. Outside design mode
        // it is 0, which leaves the window's surface to OpenGL.
        EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), designing ? 1 : 0)
            << "designing " << designing;
        ReleaseDC(window, dc);
    }
}

TEST(PanelWindow, RecreatedWindowRunsTheWholeSequenceAgainAndReleasesEachThingOnce) {
    PanelRig rig;
    rig.MakeWindow();
    rig.panel->RecreateWnd();
    rig.DropWindow();
    // The rig logs system calls and events in one list, so the events are picked out by their
    // prefix "On".
    const Names events = [&] {
        Names n;
        for (const std::string& name : rig.Names())
            if (name.rfind("On", 0) == 0) n.push_back(name);
        return n;
    }();
    EXPECT_EQ(events, (Names{"OnPreInit", "OnInit", "OnPreInit", "OnInit"}));
    ASSERT_EQ(rig.createContext.CallCount(), 2u);
    ASSERT_EQ(rig.deleteContext.CallCount(), 2u);
    // Two different handles: neither context was deleted twice while the other was left behind.
    EXPECT_NE(std::get<0>(rig.deleteContext.Calls()[0]), std::get<0>(rig.deleteContext.Calls()[1]));
    // Each window fetches its device context once and gives it back once.
    EXPECT_EQ(rig.getDC.CallCount(), 2u);
    EXPECT_EQ(rig.releaseDC.CallCount(), 2u);
    EXPECT_TRUE(rig.errors.empty());
}

// A designer opens and closes forms: each closed panel window gives its context and device
// context back there too.
TEST(PanelWindow, DesignModeWindowReleasesItsBindingWhenDestroyed) {
    PanelRig rig;
    rig.panel->SetDesigning(true);
    rig.MakeWindow();
    ASSERT_NE(A::RC(*rig.panel), nullptr);
    rig.DropWindow();
    EXPECT_EQ(rig.deleteContext.CallCount(), 1u);
    EXPECT_EQ(rig.releaseDC.CallCount(), 1u);
    // After the release the panel must not go on handing out the old handle.
    EXPECT_EQ(rig.panel->DC(), nullptr);
}

TEST(PanelWindow, MovingReleasesTheCaptureUnlessAllowed) {
    for (const bool allowed : {false, true}) {
        PanelRig rig;
        WREL_HOOK(ReleaseCapture) releaseCapture(panel_test::PanelModule(), "user32.dll");
        releaseCapture.Replace([] { return TRUE; });
        rig.panel->SetAllowMoving(allowed);
        rig.MakeWindow();
        // Four different values, so that a change or a swap of any edge would show below.
        RECT proposed{1, 2, 3, 4};
        // WM_MOVING passes a pointer to the rectangle the window is about to take, and a handler
        // can write to it. Here the answer is 0 whether or not moving is allowed.
        EXPECT_EQ(SendMessageA(rig.panel->Handle(), WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&proposed)), 0);
        EXPECT_EQ(releaseCapture.CallCount(), allowed ? 0u : 1u);
        // The proposed rectangle stays as it was.
        EXPECT_EQ(proposed.left, 1);
        EXPECT_EQ(proposed.top, 2);
        EXPECT_EQ(proposed.right, 3);
        EXPECT_EQ(proposed.bottom, 4);
    }
}

TEST(PanelWindow, MessagesOutsideTheMapReachTheFramework) {
    PanelRig rig;
    rig.MakeWindow();
    // WM_SETTEXT has to arrive at the default handling for the text to be stored. GetWindowTextA
    // then asks for it with a message to the same window procedure.
    SendMessageA(rig.panel->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("panel text"));
    char text[32] = {};
    GetWindowTextA(rig.panel->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "panel text");
}
