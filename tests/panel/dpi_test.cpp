// The panel's DPI, in a per-monitor aware program at the display's logical DPI: the program's
// prefix sets it through WREL_LOGPIXELS (96 without).
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include <GL/gl.h>
#include "panel/Topenglwrelpanel.h"
#include "tests/support/import_hook.h"
#include "vcl/forms.h"

namespace {

// The expected scale comes from the environment and not from a DPI call, so it is independent of
// what the panel asks. A value of 144 gives 144 / 96.0 = 1.5, and no variable gives 1.0; dividing
// by an integer 96 would lose the fraction.
double DisplayScale() {
    const char* logPixels = std::getenv("WREL_LOGPIXELS");
    return (logPixels ? std::atoi(logPixels) : 96) / 96.0;
}

struct DpiRig {
    // Members are initialised in the order of their declaration, so form must stay declared before
    // panel, which takes it as owner.
    DpiRig() : form(new TForm(nullptr)), panel(new TOpenGLWrelPanel(form)) {
        form->SetBounds(0, 0, 200, 150);
        panel->SetParent(form);
        panel->SetBounds(10, 10, 64, 48);
        panel->SetOnResize(TNotifyEvent::Bind<&DpiRig::Resized>(this));
        panel->SetOnInit(TNotifyEvent::Bind<&DpiRig::Init>(this));
        panel->SetOnError(TGetStrProc::Bind<&DpiRig::Error>(this));
    }
    // The form owns the panel and frees it; deleting the panel here after the form would free it
    // twice.
    ~DpiRig() { delete form; }
    // The handlers are bound to this object's address, and a copy would also delete the form
    // again.
    DpiRig(const DpiRig&) = delete;
    DpiRig& operator=(const DpiRig&) = delete;

    void Resized(TObject*) { seen.push_back("OnResize"); }
    void Init(TObject*) { glGetIntegerv(GL_VIEWPORT, viewport); }
    void Error(const String& message) { errors.push_back(message); }

    TForm* form;
    TOpenGLWrelPanel* panel;
    // Written by OnResize and by the DefWindowProcW hook alike, so it keeps the order in which the
    // two happened.
    std::vector<std::string> seen;
    std::vector<String> errors;
    // Stays all zero if OnInit never runs, which then fails the size test.
    GLint viewport[4] = {};
};

} // namespace

TEST(Dpi, TheProgramIsPerMonitorAwareThroughItsManifest) {
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

// Asked before and after the window exists because the panel has a different source for each
// state, as the last test shows.
TEST(Dpi, ScaleIsTheDisplaysWithOrWithoutAWindow) {
    DpiRig rig;
    EXPECT_DOUBLE_EQ(rig.panel->DpiScale(), DisplayScale());
    rig.form->Show();
    Application->ProcessMessages();
    EXPECT_DOUBLE_EQ(rig.panel->DpiScale(), DisplayScale());
    EXPECT_EQ(rig.panel->PixelsPerInch(), 96);
    EXPECT_TRUE(rig.errors.empty());
}

TEST(Dpi, AChangeIsTakenNotePassedOnAndFollowedByOnResize) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        double scale;
    };
    // The first message carries the new DPI in wParam, 192 / 96 = 2.0, whatever the display has.
    // The second carries none, so the panel must ask the system.
    const Case cases[] = {
        {"the panel's own window moved to 192 dpi", WM_DPICHANGED, MAKEWPARAM(192, 192), 2.0},
        {"its parent moved: the system's figure", WM_DPICHANGED_AFTERPARENT, 0, DisplayScale()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DpiRig rig;
        rig.form->Show();
        Application->ProcessMessages();
        // Hooks the import of the VCL package, where the inherited handling ends up, so an entry
        // proves that the panel passed the message on.
        WREL_HOOK(DefWindowProcW) framework(GetModuleHandleA("vcl160.bpl"), "user32.dll");
        framework.Replace([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == c.message) rig.seen.push_back("DefWindowProcW");
            return framework.CallReal(window, message, wParam, lParam);
        });
        // Drops what showing the form recorded, leaving just the answer to the message below.
        rig.seen.clear();
        RECT suggested = {0, 0, 96, 72};
        SendMessageW(rig.panel->Handle(), c.message, c.wParam, reinterpret_cast<LPARAM>(&suggested));
        // Comparing the whole list demands this order and exactly one OnResize.
        EXPECT_EQ(rig.seen, (std::vector<std::string>{"DefWindowProcW", "OnResize"}));
        EXPECT_DOUBLE_EQ(rig.panel->DpiScale(), c.scale);
        EXPECT_EQ(rig.panel->PixelsPerInch(), 96) << "stored with the form only";
        // A new window asks the system again.
        rig.panel->RecreateWnd();
        Application->ProcessMessages();
        // In the first case this shows that the 2.0 from the message does not outlive its window.
        EXPECT_DOUBLE_EQ(rig.panel->DpiScale(), DisplayScale());
        EXPECT_TRUE(rig.errors.empty());
    }
}

TEST(Dpi, ClientSizeInPixelsIsTheDrawingSurfaces) {
    DpiRig rig;
    EXPECT_EQ(rig.panel->ClientSizeInPixels().cx, 0) << "no window yet";
    rig.form->Show();
    Application->ProcessMessages();
    const SIZE size = rig.panel->ClientSizeInPixels();
    // The context's first viewport is its drawable's size.
    EXPECT_EQ(size.cx, rig.viewport[2]);
    EXPECT_EQ(size.cy, rig.viewport[3]);
    // The bounds set in the rig arrive unscaled, even where DisplayScale() is not 1.
    EXPECT_EQ(size.cx, 64);
    EXPECT_EQ(size.cy, 48);
    rig.panel->SetBorder(true);
    // The border takes its room from inside the unchanged bounds of 64 by 48; how much is left to
    // the system, hence the loose comparison.
    const SIZE framed = rig.panel->ClientSizeInPixels();
    EXPECT_LT(framed.cx, 64);
    EXPECT_LT(framed.cy, 48);
}

// Where the system lacks GetDpiForWindow or GetDpiForSystem (Windows before 10), the panel still
// loads and takes the figure from the device context's LOGPIXELSX.
TEST(Dpi, WithoutTheNewerFunctionsTheDeviceContextSays) {
    struct Case {
        const char* hidden;
        bool window;
    };
    // With a window the panel looks for GetDpiForWindow, without one for GetDpiForSystem, so each
    // case hides the function its state needs.
    for (const Case c : {Case{"GetDpiForWindow", true}, Case{"GetDpiForSystem", false}}) {
        SCOPED_TRACE(c.hidden);
        DpiRig rig;
        if (c.window) {
            rig.form->Show();
            Application->ProcessMessages();
        }
        const HMODULE panelModule = GetModuleHandleA("openglwrel_panel.dll");
        std::vector<std::string> asked;
        WREL_HOOK(GetProcAddress) lookup(panelModule, "kernel32.dll");
        // An ordinal comes as a small number in place of the pointer, and making a string of it
        // would read an invalid address.
        lookup.Replace([&](HMODULE module, LPCSTR name) -> FARPROC {
            // An ordinal is no name.
            if (reinterpret_cast<ULONG_PTR>(name) >> 16 == 0) return lookup.CallReal(module, name);
            asked.push_back(name);
            if (std::string(name) == c.hidden) {
                SetLastError(ERROR_PROC_NOT_FOUND);
                return nullptr;
            }
            return lookup.CallReal(module, name);
        });
        std::vector<int> capabilities;
        WREL_HOOK(GetDeviceCaps) caps(panelModule, "gdi32.dll");
        caps.Replace([&](HDC dc, int index) {
            capabilities.push_back(index);
            return caps.CallReal(dc, index);
        });
        EXPECT_DOUBLE_EQ(rig.panel->DpiScale(), DisplayScale());
        // One question makes one lookup. The result is not kept, so the same panel finds the
        // function again once the hook lets it through.
        EXPECT_EQ(asked, std::vector<std::string>{c.hidden});
        EXPECT_EQ(capabilities, std::vector<int>{LOGPIXELSX});
        // With the function there, the device context is not asked.
        lookup.Replace([&](HMODULE module, LPCSTR name) { return lookup.CallReal(module, name); });
        capabilities.clear();
        EXPECT_DOUBLE_EQ(rig.panel->DpiScale(), DisplayScale());
        EXPECT_TRUE(capabilities.empty());
        EXPECT_TRUE(rig.errors.empty());
    }
}
