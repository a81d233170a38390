// MultiSample: a multisampled format found through a hidden probe window, or the ordinary choice.
#include <gtest/gtest.h>
#include <array>
#include <optional>
#include "panel_rig.h"
#include "tools/instrument/extension_functions.h"

namespace {

using panel_test::kWindowOpenGLDouble;
using panel_test::PanelModule;
using panel_test::PanelRig;
using panel_test::Report;
using A = TOpenGLWrelPanelAccess;

constexpr GLenum kGlSamples = 0x80A9; // GL_SAMPLES

// What the test's own wglChoosePixelFormatARB answers, and the attribute list it was given.
struct TChooseAnswer {
    BOOL result = TRUE;
    UINT count = 1;
    int format = 0;
    std::vector<int> attributes;
    int calls = 0;
};
// A global, because ChooseForTest is handed over as a plain function pointer and cannot capture
// anything. Each case that uses it assigns a fresh answer first.
TChooseAnswer g_answer;

BOOL WINAPI ChooseForTest(HDC, const int* attributes, const FLOAT*, UINT max, int* format, UINT* count) {
    ++g_answer.calls;
    g_answer.attributes.clear();
    // Copies the pairs up to and including the one whose first number is 0. The second number is
    // read there as well, so the list has to end in two zeros.
    for (const int* a = attributes;; a += 2) {
        g_answer.attributes.insert(g_answer.attributes.end(), {a[0], a[1]});
        if (a[0] == 0) break;
    }
    // The panel asks for a single format, so one int is enough room for the answer.
    EXPECT_EQ(max, 1u);
    *format = g_answer.format;
    *count = g_answer.count;
    return g_answer.result;
}

// FindWindowA looks through top-level windows by class name and finds hidden ones too.
bool ProbeWindowRemains() { return FindWindowA("MultiSampleOpenGLClass", nullptr) != nullptr; }

// The probe class as a search for `owner` registers it.
bool ProbeClassRegisteredFor(HWND owner) {
    WNDCLASSEXA found{};
    found.cbSize = sizeof found;
    // The class is registered with the owner's window handle in place of a module instance, so the
    // lookup needs the same cast. Two panels can then each have a class of this name.
    return GetClassInfoExA(reinterpret_cast<HINSTANCE>(owner), "MultiSampleOpenGLClass", &found) != 0;
}

} // namespace

TEST(MultiSample, FoundFormatIsSetWithThePanelsOwnDescriptor) {
    PanelRig rig;
    rig.panel->SetMultiSample(true);
    rig.MakeWindow();
    // Guards errors[0], because multisampling can be off without a report, and then the list is
    // empty.
    ASSERT_TRUE(A::MultiSampleActive(*rig.panel)) << (rig.errors.empty() ? "" : rig.errors[0].ToUtf8());
    EXPECT_TRUE(rig.panel->MultiSample());
    // The probe's choice only: the panel's window takes the search's index.
    ASSERT_EQ(rig.choosePixelFormat.CallCount(), 1u);
    // The probe's descriptor also carries PFD_SUPPORT_COMPOSITION and the panel's does not, which
    // tells the two apart.
    EXPECT_EQ(std::get<1>(rig.choosePixelFormat.Calls()[0])->dwFlags, kWindowOpenGLDouble | PFD_SUPPORT_COMPOSITION);
    // The last call is the panel's own, since the probe window must have its format before the
    // search can run.
    const auto panelFormat = rig.setPixelFormat.Calls().back();
    EXPECT_EQ(std::get<0>(panelFormat), rig.panel->DC());
    EXPECT_EQ(std::get<2>(panelFormat)->dwFlags, kWindowOpenGLDouble);
    GLint samples = 0;
    glGetIntegerv(kGlSamples, &samples);
    // Asks the live context, so a format that was merely recorded but not set would fail here.
    EXPECT_EQ(samples, 4);
    EXPECT_FALSE(ProbeWindowRemains());
    EXPECT_TRUE(rig.errors.empty());
}

TEST(MultiSample, NoFormatFoundSwitchesItOffSilently) {
    struct Case {
        const char* what;
        bool offered;
        BOOL result;
        UINT count;
    };
    const Case cases[] = {
        {"no WGL_ARB_pixel_format", false, TRUE, 1},
        {"the search fails", true, FALSE, 1},
        {"success without a format", true, TRUE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Format 1 is filled in even where the result or the count says that nothing was found. A
        // panel that looked at the format alone would take it and stay multisampled.
        g_answer = {c.result, c.count, 1, {}, 0};
        PanelRig rig;
        // A null entry makes the lookup of wglChoosePixelFormatARB fail, as with a driver that
        // lacks the extension.
        hooks::ExtensionFunctions ext(
            PanelModule(), {{"wglChoosePixelFormatARB", c.offered ? hooks::AsProc(&ChooseForTest) : nullptr}});
        rig.panel->SetMultiSample(true);
        rig.panel->SetMultiSampleSettings(0);
        rig.MakeWindow();
        // The property itself turns false, so the caller can see that the request was not met.
        EXPECT_FALSE(rig.panel->MultiSample());
        EXPECT_FALSE(A::MultiSampleActive(*rig.panel));
        EXPECT_NE(A::RC(*rig.panel), nullptr);
        // The probe's and the panel's own ordinary choice.
        EXPECT_EQ(rig.choosePixelFormat.CallCount(), 2u);
        EXPECT_TRUE(rig.errors.empty());
        EXPECT_FALSE(ProbeWindowRemains());
        // Without the extension the function is never called and the recorded list stays empty.
        // Otherwise the whole list is compared, pair by pair with its closing zeros.
        if (c.offered) {
            EXPECT_EQ(g_answer.attributes,
                      (std::vector<int>{0x2001, 1, 0x2010, 1, 0x2003, 0x2027, 0x2014, 24, 0x201B, 8, 0x2022, 16,
                                        0x2023, 0, 0x2011, 1, 0x2041, 1,      0x2042, 0,  0,      0}));
        }
    }
}

TEST(MultiSample, SetupFailuresAreReportedAndTheOrdinaryChoiceFollows) {
    struct Case {
        const char* what;
        bool failRegistration;
        bool raiseInReport;
        std::vector<String> errors;
    };
    const Case cases[] = {
        {"class refused", true, false, {Report("RegisterClass:", ERROR_CLASS_ALREADY_EXISTS)}},
        {"probe window refused", false, false, {Report("MultiSample: ", ERROR_NOT_ENOUGH_MEMORY)}},
        // The handler raising on the report: the search reports the exception and gives up.
        {"handler raises on the report",
         true,
         true,
         {Report("RegisterClass:", ERROR_CLASS_ALREADY_EXISTS), "report refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        WREL_HOOK(RegisterClassExA) registerClass(PanelModule(), "user32.dll");
        WREL_HOOK(CreateWindowExA) createWindow(PanelModule(), "user32.dll");
        // The first call of either function from the panel's module belongs to the probe, so the
        // panel's own window is still created. The last error set here is the number the report
        // carries.
        if (c.failRegistration) registerClass.FailCall(1, 0, ERROR_CLASS_ALREADY_EXISTS);
        else createWindow.FailCall(1, nullptr, ERROR_NOT_ENOUGH_MEMORY);
        if (c.raiseInReport) {
            rig.onError = [&](const String& message) {
                // The message is already in rig.errors when the handler runs, so size 1 means the
                // first report. Leaving out "report refused" keeps the handler from raising on the
                // report of its own exception.
                if (message != "report refused" && rig.errors.size() == 1) throw Exception("report refused");
            };
        }
        rig.panel->SetMultiSample(true);
        rig.MakeWindow();
        EXPECT_EQ(rig.errors, c.errors);
        EXPECT_FALSE(rig.panel->MultiSample());
        // A failed search costs the multisampling, not the context.
        EXPECT_NE(A::RC(*rig.panel), nullptr);
    }
}

// The class is registered under the owner's handle value, which the system may give to a later
// window. A class left behind would make that window's search fail with
// ERROR_CLASS_ALREADY_EXISTS, so each way out has to unregister it.
TEST(MultiSample, EverySearchUnregistersItsProbeClass) {
    struct Case {
        const char* what;
        bool withoutExtension, probeRefused, raiseOnReport, found;
    };
    const Case cases[] = {
        {"format found", false, false, false, true},
        {"no WGL_ARB_pixel_format", true, false, false, false},
        {"probe window refused", false, true, false, false},
        {"handler raises on the probe window's report", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        // Filled for one case only; the others ask the real driver.
        std::optional<hooks::ExtensionFunctions> ext;
        if (c.withoutExtension)
            ext.emplace(PanelModule(), std::map<std::string, PROC>{{"wglChoosePixelFormatARB", nullptr}});
        WREL_HOOK(CreateWindowExA) createWindow(PanelModule(), "user32.dll");
        if (c.probeRefused) createWindow.FailCall(1, nullptr, ERROR_NOT_ENOUGH_MEMORY);
        if (c.raiseOnReport)
            rig.onError = [](const String& message) {
                // Raises on each report except the one about its own exception, so the search is
                // left by an exception and still has to clean up.
                if (message != "report refused") throw Exception("report refused");
            };
        rig.panel->SetMultiSample(true);
        rig.MakeWindow();
        EXPECT_EQ(rig.panel->MultiSample(), c.found);
        // Checked while the panel's window exists, because its handle is the key under which the
        // class would be found.
        EXPECT_FALSE(ProbeClassRegisteredFor(rig.panel->Handle()));
        EXPECT_FALSE(ProbeWindowRemains());
    }
}

// Window handles come back: a search for a handle value an earlier search used registers the
// class for it anew and finds the same format.
TEST(MultiSample, ASearchForAHandleValueUsedBeforeStillFindsItsFormat) {
    PanelRig rig;
    rig.panel->SetMultiSample(true);
    rig.MakeWindow();
    ASSERT_TRUE(A::MultiSampleActive(*rig.panel));
    const int format = std::get<1>(rig.setPixelFormat.Calls().back());
    // A second search for the same live window. It can register its class again only because the
    // first search removed it.
    EXPECT_EQ(A::FindMultiSampleFormat(*rig.panel), format);
    // The search needs a current context on its probe window to look up wglChoosePixelFormatARB,
    // so the panel's own is made current again before going on.
    ASSERT_TRUE(rig.panel->MakeCurrent());
    // Re-created windows, among whose handle values the system hands out used ones.
    for (int i = 0; i < 8; ++i) {
        rig.panel->RecreateWnd();
        EXPECT_TRUE(A::MultiSampleActive(*rig.panel)) << i;
        // The last SetPixelFormat is that of the new window; the same index shows that the search
        // ran through and did not fall back to the ordinary choice.
        EXPECT_EQ(std::get<1>(rig.setPixelFormat.Calls().back()), format) << i;
    }
    EXPECT_TRUE(rig.panel->MultiSample());
    EXPECT_TRUE(rig.errors.empty()) << (rig.errors.empty() ? "" : rig.errors[0].ToUtf8());
}
