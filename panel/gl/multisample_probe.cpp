#include "panel/gl/multisample_probe.h"
#include "panel/gl/current_context.h"
#include "rtl/exceptions.h"

namespace {

constexpr char kProbeClassName[] = "MultiSampleOpenGLClass";

LRESULT CALLBACK MultiSampleWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(window, message, wparam, lparam);
}

// The hidden window a search borrows a context from, and its window class; whatever of them was
// made goes at the end of the search, the context first, the class last, on every path.
struct TProbe {
    bool ClassRegistered = false;
    HINSTANCE ClassInstance = nullptr;
    HWND Window = nullptr;
    HDC DC = nullptr;
    HGLRC RC = nullptr;
    TProbe() = default;
    TProbe(const TProbe&) = delete;
    TProbe& operator=(const TProbe&) = delete;
    ~TProbe() {
        if (RC) {
            MakeCurrentOnThread(nullptr, nullptr);
            wglDeleteContext(RC);
        }
        if (Window) {
            ReleaseDC(Window, DC);
            DestroyWindow(Window);
        }
        // Window handles are handed out again: a class left behind would refuse a later search
        // whose window gets this handle value.
        if (ClassRegistered) UnregisterClassA(kProbeClassName, ClassInstance);
    }
};

} // namespace

int TMultiSampleProbe::Search(const std::function<int(HDC, TContextFunctions&)>& search) const {
    try {
        const HWND owner = FOwner;
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = &MultiSampleWndProc;
        // Registered per panel window: the owner's handle stands in for the instance.
        windowClass.hInstance = reinterpret_cast<HINSTANCE>(owner);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kProbeClassName;
        TProbe probe;
        if (!RegisterClassExA(&windowClass)) {
            FErrors.System("RegisterClass:");
            return -1;
        }
        probe.ClassRegistered = true;
        probe.ClassInstance = windowClass.hInstance;
        probe.Window = CreateWindowExA(0, kProbeClassName, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 1, 1,
                                       owner, nullptr, nullptr, nullptr);
        if (!probe.Window) {
            FErrors.System("MultiSample: ");
            return -1;
        }
        // From here on a failure only means there is no multisampled format to offer.
        probe.DC = GetDC(probe.Window);
        PIXELFORMATDESCRIPTOR pfd = FPfd;
        const int format = ChoosePixelFormat(probe.DC, &pfd);
        if (format == 0 || SetPixelFormat(probe.DC, format, &pfd) != 1) return -1;
        probe.RC = wglCreateContext(probe.DC);
        if (!probe.RC || !MakeCurrentOnThread(probe.DC, probe.RC)) return -1;
        // The probe's context has functions of its own.
        TContextFunctions functions;
        return search(probe.DC, functions);
    } catch (const Exception& e) {
        FErrors.Raised(e.Message());
        return -1;
    }
}
