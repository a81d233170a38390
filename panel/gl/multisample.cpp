#include "panel/Topenglwrelpanel.h"
#include "panel/gl/context_functions.h"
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
            wglMakeCurrent(nullptr, nullptr);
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

int TOpenGLWrelPanel::FindMultiSampleFormat() {
    const int attributes[] = {WGL_DRAW_TO_WINDOW_ARB,
                              1,
                              WGL_SUPPORT_OPENGL_ARB,
                              1,
                              WGL_ACCELERATION_ARB,
                              WGL_FULL_ACCELERATION_ARB,
                              WGL_COLOR_BITS_ARB,
                              24,
                              WGL_ALPHA_BITS_ARB,
                              8,
                              WGL_DEPTH_BITS_ARB,
                              16,
                              WGL_STENCIL_BITS_ARB,
                              0,
                              WGL_DOUBLE_BUFFER_ARB,
                              1,
                              WGL_SAMPLE_BUFFERS_ARB,
                              1,
                              WGL_SAMPLES_ARB,
                              static_cast<int>(FMultiSampleSettings),
                              0,
                              0};
    const FLOAT floatAttributes[] = {0, 0};
    return SearchOnProbe([&](HDC dc, TContextFunctions& wgl) {
        const auto choose = wgl.ChoosePixelFormat();
        if (!choose) return -1;
        int found = -1;
        UINT count = 0;
        const BOOL chosen = choose(dc, attributes, floatAttributes, 1, &found, &count);
        return chosen && count >= 1 ? found : -1;
    });
}

// Runs `search` with a context current on a hidden probe window of the panel's device; its result,
// or -1 when the probe could not be made.
int TOpenGLWrelPanel::SearchOnProbe(const std::function<int(HDC, TContextFunctions&)>& search) {
    const PIXELFORMATDESCRIPTOR pfd = ComposePixelFormatDescriptor(true);
    try {
        const HWND owner = Handle();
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
            ReportSystemError("RegisterClass:");
            return -1;
        }
        probe.ClassRegistered = true;
        probe.ClassInstance = windowClass.hInstance;
        probe.Window = CreateWindowExA(0, kProbeClassName, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 1, 1,
                                       owner, nullptr, nullptr, nullptr);
        if (!probe.Window) {
            ReportSystemError("MultiSample: ");
            return -1;
        }
        // From here on a failure only means there is no multisampled format to offer.
        probe.DC = GetDC(probe.Window);
        const int format = ChoosePixelFormat(probe.DC, &pfd);
        if (format == 0 || SetPixelFormat(probe.DC, format, &pfd) != 1) return -1;
        probe.RC = wglCreateContext(probe.DC);
        if (!probe.RC || !wglMakeCurrent(probe.DC, probe.RC)) return -1;
        // The probe's context has functions of its own.
        TContextFunctions wgl;
        return search(probe.DC, wgl);
    } catch (const Exception& e) {
        DoError(e.Message());
        return -1;
    }
}
