#include "swept_functions.h"
#include <GL/gl.h>
#include <cstring>
#include <string>
#include <variant>
#include "tests/panel/panel_rig.h"
#include "tools/instrument/import_hook.h"

namespace reliability {
namespace {

// Stands for a policy a function does not need. Forward tests for it at compile time, so the call
// to an absent policy is not even instantiated.
struct None {};

// The hook of one function for one life. The policies are template parameters because each takes
// the hooked function's own arguments, which differ from row to row.
template <hooks::FunctionName Name, class F, class Acquire, class Release, class Checked, class Adjust>
class Swept final : public SweptHook {
    using Hook = hooks::ImportHook<Name, F>;
    using Result = typename Hook::Result;

public:
    Swept(const char* dll, Result failure, DWORD error, HandleLedger& ledger, const SweepSetting& setting,
          unsigned failAt, Acquire acquire, Release release, Checked checked, Adjust adjust)
        : FHook(panel_test::PanelModule(), dll), FLedger(ledger), FSetting(setting), FAcquire(acquire),
          FRelease(release), FChecked(checked), FAdjust(adjust) {
        // With `failAt` 0 the plan stays empty and no call is failed.
        if (failAt != 0) FPlan.Add(failAt, false, failure, error);
        // The replacement captures `this`, so the object must stay at its address while hooked;
        // Entry makes it on the heap for that reason.
        FHook.Replace([this](auto... args) { return Forward(args...); });
    }

    std::size_t Calls() const override { return FHook.CallCount(); }
    bool FailureChecked() const override { return FFailureChecked; }

private:
    // The order is judge, release, fail or call, adjust, acquire. Both the judging and the
    // counting of a release use the ledger as it stood when the panel made the call.
    template <class... Args> auto Forward(Args... args) {
        // The plan is followed here rather than by the hook, so that the failed call's handles are
        // judged while they still mean what they meant (the system hands values out again). The
        // hook has recorded this call already: its number is the count.
        const auto fault = FPlan.For(static_cast<unsigned>(FHook.CallCount()));
        // This comes before the release is counted: kPalette asks whether the ledger holds the
        // object, and the answer must not depend on this very call having given it back.
        if constexpr (!std::is_same_v<Checked, None>)
            if (fault) FFailureChecked = FChecked(std::as_const(FLedger), args...);
        if constexpr (!std::is_same_v<Release, None>) {
            // A release is counted even when the call is made to fail, since the panel did its
            // part by asking for it.
            FRelease(FLedger, args...);
            // The refused release keeps the handle; it goes for real once the life is over, so
            // that the next life starts from a clean process.
            if (fault) FLedger.AfterLife([real = FHook.Real(), args...] { real(args...); });
        }
        if (fault) {
            // Set after the ledger work, so that no system call made there can overwrite the code
            // the panel is about to read.
            SetLastError(fault->error);
            // A void function has std::monostate as its Result and gives back nothing. The
            // branches are chosen at compile time because the deduced return type must be the same
            // in each that remains.
            if constexpr (std::is_same_v<Result, std::monostate>) return;
            else return fault->result;
        } else if constexpr (std::is_same_v<Result, std::monostate>) {
            FHook.CallReal(args...);
        } else {
            // A call can also fail by itself. A zero or null result is then passed on, and nothing
            // is adjusted or counted as taken.
            const Result result = FHook.CallReal(args...);
            if constexpr (!std::is_same_v<Adjust, None>)
                if (result) FAdjust(FSetting, args...);
            if constexpr (!std::is_same_v<Acquire, None>)
                if (result) FAcquire(FLedger, result, args...);
            return result;
        }
    }

    Hook FHook;
    HandleLedger& FLedger;
    SweepSetting FSetting;
    // The plan is typed by what the function returns, so the monostate of a void function is
    // turned back into void here.
    hooks::FaultPlan<std::conditional_t<std::is_same_v<Result, std::monostate>, void, Result>> FPlan;
    Acquire FAcquire;
    Release FRelease;
    Checked FChecked;
    Adjust FAdjust;
    // Stays false when the planned call is never reached, or when the function has no `checked`
    // policy.
    bool FFailureChecked = false;
};

// `checked` judges a failed call, `acquire` and `release` count what a call took or gave back, and
// `adjust` changes a successful call's answer as the life's setting asks.
template <hooks::FunctionName Name, class F, class Acquire = None, class Release = None, class Checked = None,
          class Adjust = None>
SweptFunction Entry(const char* dll, typename hooks::ImportHook<Name, F>::Result failure, DWORD error,
                    const char* prefix = nullptr, Checked checked = {}, Acquire acquire = {}, Release release = {},
                    Adjust adjust = {}) {
    // The arguments are captured by value, so the same row can install a fresh hook for every
    // life. The strings are kept as pointers and must outlive the table; the rows pass literals.
    return {Name.text, dll, prefix, error,
            [=](HandleLedger& ledger, const SweepSetting& setting, unsigned failAt) -> std::unique_ptr<SweptHook> {
                return std::make_unique<Swept<Name, F, Acquire, Release, Checked, Adjust>>(
                    dll, failure, error, ledger, setting, failAt, acquire, release, checked, adjust);
            }};
}

// Supplies the name and the type from one word, so the two cannot disagree. The parentheses that
// follow in a row are the call of Entry, from which the policy types are deduced.
#define SWEPT(function) Entry<#function, decltype(::function)>

// Which failed calls the panel must report.
const auto kAlways = [](const HandleLedger&, auto&&...) { return true; };
// A call on the panel's own window, device context or context, not the search's.
const auto kOnPanel = [](const HandleLedger& ledger, auto first, auto&&...) { return first && !ledger.IsProbe(first); };
// DeleteObject serves fonts as well, but a failed deletion counts as checked for a palette alone:
// with a font handle this gives false.
const auto kPalette = [](const HandleLedger& ledger, HGDIOBJ object) {
    return ledger.Holds(HandleKind::Palette, object);
};
// Once the panel has its context: the palette's own making realises it unchecked.
const auto kPanelHasContext = [](const HandleLedger& ledger, auto&&...) {
    return ledger.HoldsOwn(HandleKind::RenderingContext);
};

// Changes the description after the system has filled it in. The pointer is null when the caller
// asks just for the number of formats, and then there is nothing to change.
const auto kPaletteFormat = [](const SweepSetting& setting, HDC, int, UINT, LPPIXELFORMATDESCRIPTOR pfd) {
    if (setting.paletteFormat && pfd) panel_test::MakePaletteFormat(*pfd);
};

// The search's mark is passed along: its window is taken as a probe, a device context of that
// window becomes one here, and a context made on that becomes one in kTakeContext. kOnPanel can
// therefore tell the search's calls by their first argument at each stage.
const auto kTakeDC = [](HandleLedger& ledger, HDC dc, HWND window) {
    ledger.Take(HandleKind::DeviceContext, dc, ledger.IsProbe(window));
};
// A window of a CS_OWNDC class keeps its device context after ReleaseDC, so giving that back is
// recorded differently from an ordinary one. A null window has no class to ask about and takes the
// ordinary way.
const auto kGiveDC = [](HandleLedger& ledger, HWND window, HDC dc) {
    if (window && (GetClassLongPtrW(window, GCL_STYLE) & CS_OWNDC)) ledger.GivePrivateDC(dc, "ReleaseDC");
    else ledger.Give({HandleKind::DeviceContext}, dc, "ReleaseDC");
};
// The handle taken is the result, which Forward passes ahead of the call's own arguments; the
// device context tells whose context it is.
const auto kTakeContext = [](HandleLedger& ledger, HGLRC rc, HDC dc) {
    ledger.Take(HandleKind::RenderingContext, rc, ledger.IsProbe(dc));
};
const auto kGiveContext = [](HandleLedger& ledger, HGLRC rc) {
    ledger.Give({HandleKind::RenderingContext}, rc, "wglDeleteContext");
};
const auto kTakePalette = [](HandleLedger& ledger, HPALETTE palette, auto&&) {
    ledger.Take(HandleKind::Palette, palette, false);
};
const auto kTakeFont = [](HandleLedger& ledger, HFONT font, auto&&) { ledger.Take(HandleKind::Font, font, false); };
// The call does not say what kind of object it deletes, so both kinds the hooks take are offered
// to the ledger.
const auto kGiveObject = [](HandleLedger& ledger, HGDIOBJ object) {
    ledger.Give({HandleKind::Palette, HandleKind::Font}, object, "DeleteObject");
};
// Every window the panel's module makes is the search's hidden one.
const auto kTakeWindow = [](HandleLedger& ledger, HWND window, auto&&...) {
    ledger.Take(HandleKind::Window, window, true);
};
const auto kGiveWindow = [](HandleLedger& ledger, HWND window) {
    ledger.Give({HandleKind::Window}, window, "DestroyWindow");
};
const auto kTakeClass = [](HandleLedger& ledger, ATOM, const WNDCLASSEXA* windowClass) {
    // Its instance value is the panel's window handle: nothing to tell apart by.
    ledger.Take(HandleKind::WindowClass, windowClass->hInstance, false);
    // Whatever happens to the class, none stays behind for a later life.
    ledger.AfterLife([name = std::string(windowClass->lpszClassName), instance = windowClass->hInstance] {
        // Where the panel has already unregistered the class, this call fails and changes nothing.
        // The name was copied because the caller's structure need not last until then.
        UnregisterClassA(name.c_str(), instance);
    });
};
const auto kGiveClass = [](HandleLedger& ledger, LPCSTR, HINSTANCE instance) {
    ledger.Give({HandleKind::WindowClass}, instance, "UnregisterClassA");
};
// A block of lists is counted once, by its base, whatever its length. The deletion has to name the
// same base to match it.
const auto kTakeLists = [](HandleLedger& ledger, GLuint base, GLsizei) {
    ledger.Take(HandleKind::DisplayLists, base, false);
};
const auto kGiveLists = [](HandleLedger& ledger, GLuint base, GLsizei) {
    ledger.Give({HandleKind::DisplayLists}, base, "glDeleteLists");
};

} // namespace

// The table is built at the first call and shared from then on. Its order matters, as SweptHooks
// addresses its hooks by position.
const std::vector<SweptFunction>& SweptFunctions() {
    // Each row gives the DLL, the failure value, the error code, the report's prefix, then the
    // policies in the order checked, acquire, release, adjust. None{} fills a place ahead of a
    // later policy, and {} is the failure value of a void function. RealizePalette fails with
    // GDI_ERROR, since 0 is a valid count of changed entries.
    static const std::vector<SweptFunction> functions = {
        SWEPT(ChoosePixelFormat)("gdi32.dll", 0, ERROR_INVALID_PIXEL_FORMAT, "ChoosePixelFormat:", kOnPanel),
        SWEPT(SetPixelFormat)("gdi32.dll", FALSE, ERROR_INVALID_PIXEL_FORMAT, "SetPixelFormat:", kOnPanel),
        SWEPT(DescribePixelFormat)("gdi32.dll", 0, ERROR_INVALID_PIXEL_FORMAT, nullptr, None{}, None{}, None{},
                                   kPaletteFormat),
        SWEPT(CreatePalette)("gdi32.dll", nullptr, ERROR_NOT_ENOUGH_MEMORY, "CreatePalette:", kAlways, kTakePalette),
        SWEPT(CreateFontIndirectA)("gdi32.dll", nullptr, ERROR_INVALID_PARAMETER, nullptr, None{}, kTakeFont),
        SWEPT(DeleteObject)("gdi32.dll", FALSE, ERROR_INVALID_HANDLE, "DeleteObject Failed:", kPalette, None{},
                            kGiveObject),
        SWEPT(GetObjectA)("gdi32.dll", 0, ERROR_INVALID_HANDLE),
        SWEPT(GetDeviceCaps)("gdi32.dll", 0, ERROR_INVALID_HANDLE),
        SWEPT(GetStockObject)("gdi32.dll", nullptr, ERROR_INVALID_PARAMETER),
        SWEPT(SelectObject)("gdi32.dll", nullptr, ERROR_INVALID_HANDLE),
        SWEPT(SelectPalette)("gdi32.dll", nullptr, ERROR_INVALID_HANDLE),
        SWEPT(RealizePalette)("gdi32.dll", GDI_ERROR, ERROR_INVALID_HANDLE, "RealizePalette:", kPanelHasContext),
        SWEPT(SwapBuffers)("gdi32.dll", FALSE, ERROR_INVALID_HANDLE),
        SWEPT(glGenLists)("opengl32.dll", 0, ERROR_NOT_ENOUGH_MEMORY, nullptr, None{}, kTakeLists),
        SWEPT(glDeleteLists)("opengl32.dll", {}, ERROR_INVALID_OPERATION, nullptr, None{}, None{}, kGiveLists),
        SWEPT(glFinish)("opengl32.dll", {}, ERROR_INVALID_OPERATION),
        SWEPT(glEnable)("opengl32.dll", {}, ERROR_INVALID_OPERATION),
        // Not a failure of the call itself: an error the driver has to report.
        SWEPT(glGetError)("opengl32.dll", GL_INVALID_OPERATION, ERROR_INVALID_OPERATION),
        SWEPT(glGetString)("opengl32.dll", nullptr, ERROR_INVALID_OPERATION),
        SWEPT(wglCreateContext)("opengl32.dll", nullptr, ERROR_INVALID_PIXEL_FORMAT, "wglRenderingContext:", kOnPanel,
                                kTakeContext),
        SWEPT(wglDeleteContext)("opengl32.dll", FALSE, ERROR_INVALID_HANDLE, "wglDeleteContext:", kOnPanel, None{},
                                kGiveContext),
        SWEPT(wglGetCurrentContext)("opengl32.dll", nullptr, ERROR_INVALID_HANDLE),
        SWEPT(wglGetCurrentDC)("opengl32.dll", nullptr, ERROR_INVALID_HANDLE),
        SWEPT(wglGetProcAddress)("opengl32.dll", nullptr, ERROR_PROC_NOT_FOUND),
        SWEPT(wglShareLists)("opengl32.dll", FALSE, ERROR_INVALID_HANDLE, "wglShareLists:", kAlways),
        SWEPT(wglMakeCurrent)("opengl32.dll", FALSE, ERROR_INVALID_HANDLE, "wglMakeCurrent:", kOnPanel),
        SWEPT(wglUseFontBitmapsA)("opengl32.dll", FALSE, ERROR_INVALID_HANDLE),
        SWEPT(wglUseFontOutlinesA)("opengl32.dll", FALSE, ERROR_INVALID_HANDLE),
        SWEPT(CreateWindowExA)("user32.dll", nullptr, ERROR_CANNOT_FIND_WND_CLASS, "MultiSample: ", kAlways,
                               kTakeWindow),
        SWEPT(DestroyWindow)("user32.dll", FALSE, ERROR_INVALID_WINDOW_HANDLE, nullptr, None{}, None{}, kGiveWindow),
        SWEPT(GetDC)("user32.dll", nullptr, ERROR_INVALID_HANDLE, "GetDC:", kOnPanel, kTakeDC),
        SWEPT(ReleaseDC)("user32.dll", 0, ERROR_INVALID_HANDLE, "ReleaseDC Failed:", kOnPanel, None{}, kGiveDC),
        SWEPT(RegisterClassExA)("user32.dll", 0, ERROR_CLASS_ALREADY_EXISTS, "RegisterClass:", kAlways, kTakeClass),
        SWEPT(UnregisterClassA)("user32.dll", FALSE, ERROR_CLASS_HAS_WINDOWS, nullptr, None{}, None{}, kGiveClass),
        SWEPT(RegisterWindowMessageA)("user32.dll", 0, ERROR_NOT_ENOUGH_MEMORY),
        SWEPT(GetWindowLongA)("user32.dll", 0, ERROR_INVALID_WINDOW_HANDLE),
        SWEPT(SetWindowLongA)("user32.dll", 0, ERROR_INVALID_WINDOW_HANDLE),
        SWEPT(SetWindowPos)("user32.dll", FALSE, ERROR_INVALID_WINDOW_HANDLE),
        SWEPT(InvalidateRect)("user32.dll", FALSE, ERROR_INVALID_WINDOW_HANDLE),
        SWEPT(LoadCursorA)("user32.dll", nullptr, ERROR_RESOURCE_NAME_NOT_FOUND),
        SWEPT(ReleaseCapture)("user32.dll", FALSE, ERROR_ACCESS_DENIED),
        SWEPT(GetClientRect)("user32.dll", FALSE, ERROR_INVALID_WINDOW_HANDLE),
        SWEPT(GetWindowThreadProcessId)("user32.dll", 0, ERROR_INVALID_WINDOW_HANDLE),
        SWEPT(glGetIntegerv)("opengl32.dll", {}, ERROR_INVALID_OPERATION),
        SWEPT(glPixelStorei)("opengl32.dll", {}, ERROR_INVALID_OPERATION),
        SWEPT(glReadBuffer)("opengl32.dll", {}, ERROR_INVALID_OPERATION),
        SWEPT(glReadPixels)("opengl32.dll", {}, ERROR_INVALID_OPERATION),
        SWEPT(QueryPerformanceFrequency)("kernel32.dll", FALSE, ERROR_NOT_SUPPORTED),
        SWEPT(QueryPerformanceCounter)("kernel32.dll", FALSE, ERROR_NOT_SUPPORTED),
        SWEPT(FormatMessageA)("kernel32.dll", 0, ERROR_MR_MID_NOT_FOUND),
        // Run-time lookups: the functions newer than Windows 7, and the OpenGL 1.1 entry points
        // GetProcAddress hands out.
        SWEPT(GetModuleHandleA)("kernel32.dll", nullptr, ERROR_MOD_NOT_FOUND),
        SWEPT(GetProcAddress)("kernel32.dll", nullptr, ERROR_PROC_NOT_FOUND),
    };
    return functions;
}

#undef SWEPT

// The search window's procedure only forwards; the last error and the thread's id are always there.
const char* const kUnswept[3] = {"DefWindowProcA", "GetLastError", "GetCurrentThreadId"};

// A life without a frame driver never calls them; tests/panel/frame_driver_test.cpp fails the one
// whose failure is reported (the frame group's window), the others are looked at, asked for a
// paint or a tick, or their failure has a fallback.
const char* const kDriverOnly[] = {"CreateWindowExW", "SetWindowLongW",  "GetWindowLongW",   "SetWindowLongPtrW",
                                   "GetWindowLongPtrW", "CallWindowProcW", "PostMessageW",    "SetTimer",
                                   "KillTimer",        "RedrawWindow",    "IsWindowVisible", "IsIconic",
                                   "GetAncestor",      "GetClipBox"};
const std::size_t kDriverOnlyCount = std::size(kDriverOnly);

// Just the function named `failing` gets `failAt`; the others get 0 and forward everything. The
// null test must come first, as strcmp may not be given null. A name that is not in the table
// leaves the life without a failure.
SweptHooks::SweptHooks(HandleLedger& ledger, const char* failing, unsigned failAt, SweepSetting setting) {
    for (const SweptFunction& function : SweptFunctions())
        FHooks.push_back(
            function.install(ledger, setting, failing && std::strcmp(function.name, failing) == 0 ? failAt : 0));
}

} // namespace reliability
