// The binding of a rendering context to the panel's window: call order and every failure.
#include <gtest/gtest.h>
#include <functional>
#include "panel_rig.h"

namespace {

using panel_test::kWindowOpenGLDouble;
using panel_test::PanelRig;
using panel_test::Report;
using A = TOpenGLWrelPanelAccess;
using Names = std::vector<std::string>;
using panel_test::kCreateFailed;

} // namespace

// The rig's hooks write each system call and panel event into one log, so a single list compares
// their order. The test runs a window through creation and teardown, then checks that the handles
// taken in the first half are the ones given back in the second.
TEST(RenderingContext, CreationAndTeardownCallTheSystemInOrder) {
    PanelRig rig;
    rig.MakeWindow();
    // The new context is not current yet, so wglMakeCurrent follows the first query. OnInit comes
    // last because the host may use GL in it.
    EXPECT_EQ(rig.Names(), (Names{"OnPreInit", "GetDC", "ChoosePixelFormat", "SetPixelFormat", "DescribePixelFormat",
                                  "wglCreateContext", "wglGetCurrentContext", "wglMakeCurrent", "OnInit"}));
    // Both handles are kept now, since teardown sets the panel's own copies to null and the later
    // checks still need them.
    const HDC dc = std::get<0>(rig.setPixelFormat.Calls().at(0));
    const HGLRC rc = A::RC(*rig.panel);
    EXPECT_EQ(dc, rig.panel->DC());
    // The format described must be the index that was set, or the panel would read the properties
    // of another format.
    EXPECT_EQ(std::get<1>(rig.setPixelFormat.Calls().at(0)), std::get<1>(rig.describePixelFormat.Calls().at(0)));
    EXPECT_EQ(std::get<2>(rig.setPixelFormat.Calls().at(0))->dwFlags, kWindowOpenGLDouble);
    EXPECT_TRUE(A::DoubleBufferFormat(*rig.panel));
    EXPECT_EQ(A::Palette(*rig.panel), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), rc);
    EXPECT_EQ(A::PFD(*rig.panel).nSize, sizeof(PIXELFORMATDESCRIPTOR));

    // Clearing the log leaves only teardown calls for the next list. The hooks' own call records
    // are not cleared by it, so at(0) below still means the first call since the rig was made.
    rig.log.Clear();
    const HWND window = rig.panel->Handle();
    rig.DropWindow();
    // Its own context is current already, so making sure costs the two queries.
    EXPECT_EQ(rig.Names(),
              (Names{"wglGetCurrentContext", "wglGetCurrentDC", "wglMakeCurrent", "wglDeleteContext", "ReleaseDC"}));
    // The context is unbound before it is deleted, and the device context goes back last because
    // the context was bound to it.
    EXPECT_EQ(rig.makeCurrent.Calls().back(), (decltype(rig.makeCurrent)::Call{nullptr, nullptr}));
    EXPECT_EQ(rig.deleteContext.Calls().at(0), (decltype(rig.deleteContext)::Call{rc}));
    EXPECT_EQ(rig.releaseDC.Calls().at(0), (decltype(rig.releaseDC)::Call{window, dc}));
    EXPECT_EQ(rig.panel->DC(), nullptr);
    EXPECT_EQ(A::RC(*rig.panel), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(rig.errors.empty());
}

// Each case plans its failures before the window exists, creates the window, compares reports and
// releases, then drops the window and compares again. Reports are split into the two phases, so an
// error raised at the wrong end fails the case.
TEST(RenderingContext, EachFailureIsReportedAndReleasedOnce) {
    struct Case {
        const char* what;
        std::function<void(PanelRig&)> plan;
        std::vector<String> creationErrors;
        bool contextHeld; // after the failed creation, for the teardown to release
        // This is 1 when creation gives up without a context and returns the device context at
        // once. It is 0 when a context is held, even one that could not be made current, because
        // teardown then releases both.
        std::size_t releasesAtCreation;
        std::vector<String> teardownErrors;
        // The host's OnError raises on the report that starts so; what was taken goes back still.
        const char* raiseOn = nullptr;
    };
    const Case cases[] = {
        {"no pixel format",
         [](PanelRig& r) { r.choosePixelFormat.FailCall(1, 0, ERROR_INVALID_PIXEL_FORMAT); },
         {Report("ChoosePixelFormat:", ERROR_INVALID_PIXEL_FORMAT), kCreateFailed},
         false,
         1,
         {}},
        {"pixel format refused",
         [](PanelRig& r) { r.setPixelFormat.FailCall(1, FALSE, ERROR_INVALID_PIXEL_FORMAT); },
         {Report("SetPixelFormat:", ERROR_INVALID_PIXEL_FORMAT), kCreateFailed},
         false,
         1,
         {}},
        {"pixel format answered with 2",
         [](PanelRig& r) { r.setPixelFormat.FailCall(1, 2, ERROR_INVALID_DATA); },
         {Report("SetPixelFormat:", ERROR_INVALID_DATA), kCreateFailed},
         false,
         1,
         {}},
        {"no context",
         [](PanelRig& r) { r.createContext.FailCall(1, nullptr, ERROR_INVALID_HANDLE); },
         {Report("wglRenderingContext:", ERROR_INVALID_HANDLE), kCreateFailed},
         false,
         1,
         {}},
        {"no context on a palette format, palette not deleted",
         [](PanelRig& r) {
             // With a palette format described, creation makes a palette before the context, so a
             // later failure has one more object to give back.
             r.DescribePaletteFormat();
             r.createContext.FailCall(1, nullptr, ERROR_INVALID_HANDLE);
             // The failed delete during creation is reported between the context error and the
             // final report, in a text without the system error; teardown words it differently and
             // adds the error.
             r.deleteObject.FailCall(1, FALSE, ERROR_INVALID_HANDLE);
         },
         {Report("wglRenderingContext:", ERROR_INVALID_HANDLE), "DeleteObject: Failed", kCreateFailed},
         false,
         1,
         {}},
        {"palette not made",
         [](PanelRig& r) {
             r.DescribePaletteFormat();
             r.createPalette.FailCall(1, nullptr, ERROR_NOT_ENOUGH_MEMORY);
         },
         {Report("CreatePalette:", ERROR_NOT_ENOUGH_MEMORY), kCreateFailed},
         false,
         1,
         {}},
        {"no memory for the palette",
         [](PanelRig& r) {
             r.DescribePaletteFormat();
             // The allocation fails before CreatePalette is reached, so the report carries no
             // system error.
             r.allocate.FailCall(1, nullptr, ERROR_NOT_ENOUGH_MEMORY);
         },
         {"ConstructPalette: Malloc failure", kCreateFailed},
         false,
         1,
         {}},
        {"context not made current",
         [](PanelRig& r) { r.makeCurrent.FailCall(1, FALSE, ERROR_INVALID_HANDLE); },
         {Report("wglMakeCurrent:", ERROR_INVALID_HANDLE), kCreateFailed},
         true,
         0,
         {}},
        {"context not deleted",
         [](PanelRig& r) { r.deleteContext.FailCall(1, FALSE, ERROR_BUSY); },
         {},
         true,
         0,
         {Report("wglDeleteContext:", ERROR_BUSY)}},
        {"palette not deleted at teardown",
         [](PanelRig& r) {
             r.DescribePaletteFormat();
             // Creation succeeds here and deletes no palette, so the first DeleteObject call is
             // the one at teardown.
             r.deleteObject.FailCall(1, FALSE, ERROR_INVALID_HANDLE);
         },
         {},
         true,
         0,
         {Report("DeleteObject Failed:", ERROR_INVALID_HANDLE)}},
        {"device context not released",
         [](PanelRig& r) { r.releaseDC.FailCall(1, 0, ERROR_DC_NOT_FOUND); },
         {},
         true,
         0,
         {Report("ReleaseDC Failed:", ERROR_DC_NOT_FOUND)}},
        {"no context on a palette format, handler raises",
         [](PanelRig& r) {
             r.DescribePaletteFormat();
             // The handler raises on the first report, yet the closing creation report must still
             // arrive and the device context must still be released.
             r.createContext.FailCall(1, nullptr, ERROR_INVALID_HANDLE);
         },
         {Report("wglRenderingContext:", ERROR_INVALID_HANDLE), kCreateFailed},
         false,
         1,
         {},
         "wglRenderingContext:"},
        {"context not deleted on a palette format, handler raises",
         [](PanelRig& r) {
             r.DescribePaletteFormat();
             // The exception leaves the handler between deleting the context and giving back the
             // palette and device context; both must still go back.
             r.deleteContext.FailCall(1, FALSE, ERROR_BUSY);
         },
         {},
         true,
         0,
         {Report("wglDeleteContext:", ERROR_BUSY)},
         "wglDeleteContext:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        c.plan(rig);
        if (c.raiseOn) {
            rig.onError = [&c](const String& message) {
                // rfind with position 0 matches only at the start, so this is a prefix test; the
                // error code that follows does not matter.
                if (message.ToUtf8().rfind(c.raiseOn, 0) == 0) throw Exception("handler failed");
            };
        }
        rig.MakeWindow();
        EXPECT_EQ(rig.errors, c.creationErrors);
        EXPECT_EQ(A::RC(*rig.panel) != nullptr, c.contextHeld);
        EXPECT_EQ(rig.releaseDC.CallCount(), c.releasesAtCreation);
        // On failure the last entry is OnError, not ReleaseDC: the device context is already back
        // when the final report is made.
        EXPECT_EQ(rig.log.Names().back(), c.creationErrors.empty() ? "OnInit" : "OnError");
        if (!c.contextHeld) { EXPECT_EQ(A::Palette(*rig.panel), nullptr); }
        // Teardown nulls both handles, so they are read first to tell which deletions to expect.
        const HGLRC held = A::RC(*rig.panel);
        const HPALETTE palette = A::Palette(*rig.panel);

        rig.errors.clear();
        rig.DropWindow();
        EXPECT_EQ(rig.errors, c.teardownErrors);
        EXPECT_EQ(rig.panel->DC(), nullptr);
        EXPECT_EQ(A::RC(*rig.panel), nullptr);
        EXPECT_EQ(A::Palette(*rig.panel), nullptr);
        // The device context goes back at every teardown, a second time after a failed creation.
        EXPECT_EQ(rig.releaseDC.CallCount(), c.releasesAtCreation + 1);
        // A refused wglDeleteContext is not tried again: the count stays 1 and the panel drops the
        // handle anyway.
        EXPECT_EQ(rig.deleteContext.CallCount(), held ? 1u : 0u);
        if (palette) { EXPECT_EQ(rig.deleteObject.Calls().back(), (decltype(rig.deleteObject)::Call{palette})); }
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
    }
}

// Without a device context nothing follows: no other call, nothing given back at either end.
TEST(RenderingContext, AFailedGetDCIsReportedAndNothingUntakenIsReleased) {
    PanelRig rig;
    rig.getDC.FailCall(1, nullptr, ERROR_INVALID_WINDOW_HANDLE);
    rig.MakeWindow();
    EXPECT_EQ(rig.errors, (std::vector<String>{Report("GetDC:", ERROR_INVALID_WINDOW_HANDLE), kCreateFailed}));
    // No ReleaseDC appears between the two reports, unlike the failures after a successful GetDC.
    EXPECT_EQ(rig.Names(), (Names{"OnPreInit", "GetDC", "OnError", "OnError"}));

    rig.log.Clear();
    rig.errors.clear();
    rig.DropWindow();
    // Only the release of whatever context is current.
    EXPECT_EQ(rig.Names(), (Names{"wglMakeCurrent"}));
    EXPECT_TRUE(rig.errors.empty());
}
