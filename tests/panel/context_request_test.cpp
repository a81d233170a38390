// Contexts of a chosen version, profile and flags, the fallback ladder, and re-creation on demand.
#include <gtest/gtest.h>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>
#include "gl_readback.h"
#include "panel_rig.h"
#include "rtl/exceptions.h"
#include "tools/instrument/extension_functions.h"

namespace {

using panel_test::GlInteger;
using panel_test::PanelModule;
using panel_test::PanelRig;
using panel_test::Report;
using A = TOpenGLWrelPanelAccess;
using P = TOpenGLProfile;
using panel_test::kCreateFailed;

// The test's own wglCreateContextAttribsARB: refuses when told to, otherwise the driver's.
struct TAttribsAnswer {
    bool refuse = false;
    std::vector<HGLRC> made;
    std::vector<HGLRC> shares;
    DWORD error = ERROR_INVALID_PARAMETER;
};
// Shared state, because a WINAPI function pointer cannot carry any. The tests that install
// CreateAttribsForTest assign it first, so nothing is left over from the test before.
TAttribsAnswer g_attribs;

HGLRC WINAPI CreateAttribsForTest(HDC dc, HGLRC share, const int* attributes) {
    // Recorded before the refusal, so the size of shares counts the calls, refused ones included;
    // made holds just the results of calls passed to the driver.
    g_attribs.shares.push_back(share);
    if (g_attribs.refuse) {
        SetLastError(g_attribs.error);
        return nullptr;
    }
    // Looked up at each call because wglGetProcAddress answers for the context current at that
    // moment, and gives null without one.
    const auto real = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglCreateContextAttribsARB")));
    const HGLRC made = real(dc, share, attributes);
    g_attribs.made.push_back(made);
    return made;
}

// The test's own wglGetExtensionsStringARB: the driver's list without one name.
std::string g_hiddenExtension;
const char* WINAPI ExtensionsForTest(HDC dc) {
    // Static because the caller gets a pointer into it: the text stays valid until the next call
    // rebuilds it.
    static std::string list;
    const auto real = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetExtensionsStringARB")));
    std::istringstream in(real(dc));
    list.clear();
    // Whole names are compared, not parts of the text: hiding WGL_ARB_create_context_no_error
    // leaves WGL_ARB_create_context listed.
    for (std::string name; in >> name;)
        if (name != g_hiddenExtension) list += (list.empty() ? "" : " ") + name;
    return list.c_str();
}

TOpenGLContextRequest Request(int major, int minor, P profile, bool debug = false, bool forward = false,
                              bool robust = false, bool noError = false) {
    // The braces fill the request by position, so the order debug, forward, robust, no-error must
    // stay that of the struct's fields. NoFlushOnRelease has no parameter; the test that wants it
    // sets the field itself.
    return {major, minor, profile, debug, forward, robust, noError};
}

} // namespace

TEST(ContextRequest, VersionProfileAndFlagsAreReadBack) {
    struct Case {
        const char* what;
        TOpenGLContextRequest request;
        GLint profileMask;
        GLint flags;
    };
    const Case cases[] = {
        {"3.3 core", Request(3, 3, P::Core), GL_CONTEXT_CORE_PROFILE_BIT, 0},
        {"4.5 core debug", Request(4, 5, P::Core, true), GL_CONTEXT_CORE_PROFILE_BIT, GL_CONTEXT_FLAG_DEBUG_BIT},
        {"3.2 compatibility", Request(3, 2, P::Compatibility), GL_CONTEXT_COMPATIBILITY_PROFILE_BIT, 0},
        {"forward-compatible and robust", Request(4, 5, P::Core, false, true, true), GL_CONTEXT_CORE_PROFILE_BIT,
         GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT | GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT},
        {"no-error", Request(4, 5, P::Core, false, false, false, true), GL_CONTEXT_CORE_PROFILE_BIT,
         GL_CONTEXT_FLAG_NO_ERROR_BIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        rig.panel->SetContextRequest(c.request);
        rig.MakeWindow();
        ASSERT_TRUE(rig.errors.empty()) << rig.errors[0].ToUtf8();
        ASSERT_EQ(wglGetCurrentContext(), A::RC(*rig.panel));
        // The driver may give a later version than asked, never an earlier one.
        const GLint major = GlInteger(GL_MAJOR_VERSION), minor = GlInteger(GL_MINOR_VERSION);
        // Major times ten plus minor orders versions as whole numbers: 4.5 is 45, and a driver
        // giving 4.6 passes with 46.
        EXPECT_GE(major * 10 + minor, c.request.Major * 10 + c.request.Minor);
        EXPECT_EQ(GlInteger(GL_CONTEXT_PROFILE_MASK), c.profileMask);
        EXPECT_EQ(GlInteger(GL_CONTEXT_FLAGS), c.flags);
        const TOpenGLContextReport& report = rig.panel->ContextReport();
        EXPECT_TRUE(report.ContextByAttribs);
        EXPECT_EQ(report.Major, major);
        EXPECT_EQ(report.Minor, minor);
        EXPECT_EQ(report.ProfileMask, c.profileMask);
        EXPECT_EQ(report.ContextFlags, c.flags);
        // Mesa accepts the reset strategy and gives none: the report says so.
        const bool lost = GlInteger(GL_RESET_NOTIFICATION_STRATEGY) == GL_LOSE_CONTEXT_ON_RESET;
        EXPECT_EQ(report.LoseContextOnReset, lost);
        // Of the requests here, the robust one alone may leave a step behind, when the driver has
        // no reset notification; a step in another case would mean something was refused or left
        // out.
        if (c.request.Robust && !lost) {
            EXPECT_EQ(report.Steps,
                      std::vector<String>{"lost context on reset asked: the driver gives no reset notification"});
        } else {
            EXPECT_TRUE(report.Steps.empty());
        }
        // The legacy context that found the function is gone; the requested one is the panel's.
        EXPECT_EQ(rig.deleteContext.CallCount(), 1u);
        EXPECT_NE(std::get<0>(rig.deleteContext.CallAt(0)), A::RC(*rig.panel));
    }
}

TEST(ContextRequest, AnUnavailableVersionFallsToTheHighestOfItsProfile) {
    PanelRig rig;
    rig.panel->SetContextRequest(Request(9, 9, P::Core));
    rig.MakeWindow();
    EXPECT_TRUE(rig.errors.empty());
    const TOpenGLContextReport& report = rig.panel->ContextReport();
    // At least one refusal and the closing line. How many steps lie between depends on the driver,
    // so just the first and the last are checked, the last against the version the report itself
    // names.
    ASSERT_GE(report.Steps.size(), 2u);
    EXPECT_EQ(report.Steps.front().ToUtf8().rfind("9.9 core refused", 0), 0u) << report.Steps.front().ToUtf8();
    const std::string taken = std::to_string(report.Major) + "." + std::to_string(report.Minor) + " core taken instead";
    EXPECT_EQ(report.Steps.back().ToUtf8(), taken);
    EXPECT_EQ(GlInteger(GL_CONTEXT_PROFILE_MASK), GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_GE(report.Major, 3);
    EXPECT_TRUE(panel_test::Contains(report.Text(), "(asked 9.9 core)"));
}

TEST(ContextRequest, WithoutTheAttribsCallTheLegacyContextStays) {
    struct Case {
        const char* what;
        bool offered;
        const char* lastStep;
    };
    const Case cases[] = {
        {"the driver lacks the function", false, "no wglCreateContextAttribsARB: the wglCreateContext context stays"},
        {"every version refused", true, "no version made: the wglCreateContext context stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_attribs = {true, {}, {}};
        PanelRig rig;
        hooks::ExtensionFunctions ext(PanelModule(), {{"wglCreateContextAttribsARB",
                                                       c.offered ? hooks::AsProc(&CreateAttribsForTest) : nullptr}});
        // Asking for 4.5 fixes the length of the ladder: 4.5 down to 4.0 is six tries, 3.3 and 3.2
        // make eight, and each leaves one entry in shares before it is refused.
        rig.panel->SetContextRequest(Request(4, 5, P::Core, true));
        rig.MakeWindow();
        EXPECT_TRUE(rig.errors.empty());
        const TOpenGLContextReport& report = rig.panel->ContextReport();
        EXPECT_FALSE(report.ContextByAttribs);
        ASSERT_FALSE(report.Steps.empty());
        EXPECT_EQ(report.Steps.back().ToUtf8(), c.lastStep);
        // 4.5 and each core version below it down to 3.2.
        EXPECT_EQ(g_attribs.shares.size(), c.offered ? 8u : 0u);
        // The legacy context is deleted once a successor is made; here none was, so a deletion
        // would leave the panel without a context.
        EXPECT_EQ(rig.deleteContext.CallCount(), 0u);
        EXPECT_EQ(GlInteger(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_DEBUG_BIT, 0);
    }
}

TEST(ContextRequest, FailedCallsAreReportedAndEverythingIsReleased) {
    struct Case {
        const char* what;
        std::function<void(PanelRig&)> plan;
        std::vector<String> errors;
    };
    const Case cases[] = {
        {"the legacy context is not made current for the look-up",
         [](PanelRig& r) { r.makeCurrent.FailCall(1, FALSE, ERROR_INVALID_HANDLE); },
         {Report("wglMakeCurrent:", ERROR_INVALID_HANDLE), kCreateFailed}},
        {"the legacy context is not deleted",
         [](PanelRig& r) { r.deleteContext.FailCall(1, FALSE, ERROR_BUSY); },
         {Report("wglDeleteContext:", ERROR_BUSY)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_attribs = {};
        PanelRig rig;
        hooks::ExtensionFunctions ext(PanelModule(),
                                      {{"wglCreateContextAttribsARB", hooks::AsProc(&CreateAttribsForTest)}});
        std::vector<HGLRC> legacy;
        // emplace_back returns the stored element, so one expression both records the handle and
        // hands it to the panel. The list is needed because legacy contexts do not pass through
        // CreateAttribsForTest.
        rig.createContext.Replace([&](HDC dc) { return legacy.emplace_back(rig.createContext.CallReal(dc)); });
        c.plan(rig);
        rig.panel->SetContextRequest(Request(4, 5, P::Core));
        rig.MakeWindow();
        EXPECT_EQ(rig.errors, c.errors);
        // The requested context is the panel's until the window goes, so the deletions can be
        // compared with the contexts made only after this.
        rig.DropWindow();
        // Every context made was handed to wglDeleteContext, the device context went back.
        std::vector<HGLRC> made = legacy;
        made.insert(made.end(), g_attribs.made.begin(), g_attribs.made.end());
        std::vector<HGLRC> deleted;
        for (const auto& call : rig.deleteContext.Calls()) deleted.push_back(std::get<0>(call));
        // Order counts as well as content: the legacy context goes first, the requested one at the
        // teardown. In the first case the look-up fails, so made holds the legacy context alone. A
        // handle passed to wglDeleteContext twice would make the lists differ.
        EXPECT_EQ(deleted, made);
        EXPECT_EQ(rig.releaseDC.CallCount(), 1u);
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
        EXPECT_EQ(A::RC(*rig.panel), nullptr);
    }
}

TEST(ContextRequest, RecreateContextAppliesAChangedRequest) {
    PanelRig rig;
    rig.MakeWindow();
    // A context from wglCreateContext may report the compatibility bit or no profile, so the test
    // is for the missing core bit rather than for a fixed mask.
    EXPECT_EQ(GlInteger(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    const HWND first = rig.panel->Handle();
    rig.panel->SetContextRequest(Request(4, 5, P::Core, true));
    // Cleared so that the names below belong to the re-creation alone; otherwise the first
    // creation's OnPreInit would be counted too.
    rig.log.Clear();
    rig.panel->RecreateContext();
    const std::vector<std::string> names = rig.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "OnPreInit"), 1);
    EXPECT_EQ(names.back(), "OnInit");
    // Windows lets a window's pixel format be set just once, so the re-creation makes a new
    // window. Whoever kept the old handle has to ask for it again.
    EXPECT_NE(rig.panel->Handle(), first);
    EXPECT_EQ(GlInteger(GL_CONTEXT_PROFILE_MASK), GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_EQ(GlInteger(GL_CONTEXT_FLAGS), GL_CONTEXT_FLAG_DEBUG_BIT);
    EXPECT_TRUE(rig.errors.empty());
}

// A refused version is told in the words of WGL_ARB_create_context, whether the driver gives the
// bare code or the code with an HRESULT's facility bits; a code it does not name stays a number.
TEST(ContextRequest, ARefusalIsToldInWords) {
    struct Case {
        DWORD error;
        const char* words;
    };
    // The facility bits do not change the words: ERROR_INVALID_PROFILE_ARB is 0x2096, so
    // 0xC0072096 is told as invalid profile. 0x1234 is none of the extension's codes and is
    // printed in hexadecimal.
    const Case cases[] = {{ERROR_INVALID_VERSION_ARB, "invalid version"},
                          {0xC0070000u | ERROR_INVALID_PROFILE_ARB, "invalid profile"},
                          {0xC0070000u | ERROR_INCOMPATIBLE_DEVICE_CONTEXTS_ARB, "incompatible device contexts"},
                          {0x1234, "error 0x1234"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        g_attribs = {true, {}, {}, c.error};
        PanelRig rig;
        hooks::ExtensionFunctions ext(PanelModule(),
                                      {{"wglCreateContextAttribsARB", hooks::AsProc(&CreateAttribsForTest)}});
        // 3.2 is the lowest core version of the ladder, so one refusal ends it: that step and the
        // closing one make exactly two. A higher version would add a refusal for each rung below
        // it.
        rig.panel->SetContextRequest(Request(3, 2, P::Core));
        rig.MakeWindow();
        const std::vector<String> steps = rig.panel->ContextReport().Steps;
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[0], String("3.2 core refused (") + c.words + ")");
        EXPECT_EQ(steps[1], "no version made: the wglCreateContext context stays");
    }
}

// A request no OpenGL version can meet is a programming error: it raises naming the fault.
// Versions after the last one known may have any minor.
TEST(ContextRequest, AnImpossibleRequestIsRefusedByName) {
    struct Case {
        TOpenGLContextRequest request;
        const char* message;
    };
    const Case cases[] = {
        {Request(0, 0, P::Core), "SetContextRequest: Major is 0: OpenGL versions begin with 1"},
        {Request(-3, 3, P::Core), "SetContextRequest: Major is -3: OpenGL versions begin with 1"},
        {Request(3, -1, P::Core), "SetContextRequest: there is no OpenGL 3.-1"},
        {Request(3, 4, P::Core), "SetContextRequest: there is no OpenGL 3.4"},
        {Request(4, 7, P::Compatibility), "SetContextRequest: there is no OpenGL 4.7"},
        {Request(1, 6, P::Compatibility), "SetContextRequest: there is no OpenGL 1.6"},
        {Request(2, 2, P::Compatibility), "SetContextRequest: there is no OpenGL 2.2"},
        {Request(4, 5, static_cast<P>(7)), "SetContextRequest: Profile is 7, neither Core nor Compatibility"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TOpenGLWrelPanel panel(nullptr);
        // The refusal has to come from the setter itself, before there is a window. Reaching
        // ADD_FAILURE means nothing was thrown; an exception of a type unrelated to Exception is
        // not caught here and fails the test too.
        try {
            panel.SetContextRequest(c.request);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) { EXPECT_EQ(e.Message(), c.message); }
    }
    // Their neighbours are taken.
    TOpenGLWrelPanel panel(nullptr);
    // The limits from the accepted side: 4.6 and 3.3 are next to the refused 4.7 and 3.4, while
    // 5.0 and 9.9 come after the versions with known minors. 9.9 has to pass, as the fallback test
    // asks for it.
    for (const TOpenGLContextRequest& good : {Request(1, 0, P::Compatibility), Request(4, 6, P::Core),
                                              Request(3, 3, P::Core), Request(5, 0, P::Core), Request(9, 9, P::Core)})
        EXPECT_NO_THROW(panel.SetContextRequest(good));
}

// A flag whose extension the driver does not list is left out with its reason, rather than failing
// every version of the ladder: the version asked is made.
TEST(ContextRequest, AFlagWhoseExtensionIsNotListedIsLeftOut) {
    struct Case {
        const char* what;
        bool TOpenGLContextRequest::*flag;
        const char* hidden;
        const char* step;
    };
    const Case cases[] = {
        {"no-error", &TOpenGLContextRequest::NoError, "WGL_ARB_create_context_no_error",
         "no-error asked: no WGL_ARB_create_context_no_error, so it is left out"},
        // Not listed here at all.
        {"release behaviour none", &TOpenGLContextRequest::NoFlushOnRelease, "",
         "no flush on release asked: no WGL_ARB_context_flush_control, so it is left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_hiddenExtension = c.hidden;
        PanelRig rig;
        hooks::ExtensionFunctions ext(PanelModule(), {{"wglGetExtensionsStringARB", hooks::AsProc(&ExtensionsForTest)}});
        TOpenGLContextRequest request = Request(4, 5, P::Core);
        request.*c.flag = true;
        rig.panel->SetContextRequest(request);
        rig.MakeWindow();
        EXPECT_TRUE(rig.errors.empty());
        const TOpenGLContextReport& report = rig.panel->ContextReport();
        EXPECT_TRUE(report.ContextByAttribs);
        EXPECT_GE(report.Major * 10 + report.Minor, 45);
        // One step and no more: had the flag been passed on to a driver that rejects it, each
        // version tried would have added a refusal here.
        EXPECT_EQ(report.Steps, std::vector<String>{c.step});
        const auto outcome = std::find_if(report.Flags.begin(), report.Flags.end(),
                                          [&](const TOpenGLContextFlagOutcome& o) { return o.Asked; });
        // Checked before the iterator is used: end() would mean no flag was recorded as asked. One
        // flag was requested, so the first match is this case's.
        ASSERT_NE(outcome, report.Flags.end());
        EXPECT_TRUE(outcome->LeftOut);
        EXPECT_FALSE(outcome->Obtained);
    }
}
