/*
 * Creates a 64 by 64 popup, gives its device context a double-buffered RGBA format and makes an
 * OpenGL context current on the calling thread. Each step needs the handle from the one before,
 * and Check turns the first failure into an exception. Constructor and destructor share Release,
 * which undoes the steps in reverse and skips those that were not reached.
 */
#include "tests/hooks/gl_window.h"

#include <stdexcept>
#include <string>

namespace {

const char kClassName[] = "HookTestsGlWindow";

void Check(bool ok, const char* call) {
    if (!ok)
        throw std::runtime_error(std::string("GlWindow: ") + call + " failed with error " +
                                 std::to_string(GetLastError()));
}

} // namespace

GlWindow::GlWindow() {
    try {
        WNDCLASSA cls = {};
        cls.style = CS_OWNDC;
        cls.lpfnWndProc = DefWindowProcA;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = kClassName;
        // The class stays registered for the life of the process, so a second window finds it
        // there already; that is no failure.
        if (!RegisterClassA(&cls) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) Check(false, "RegisterClassA");
        FWindow = CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, cls.hInstance, nullptr);
        Check(FWindow, "CreateWindowExA");
        FDC = GetDC(FWindow);
        Check(FDC, "GetDC");
        PIXELFORMATDESCRIPTOR pfd = {};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = 24;
        pfd.cDepthBits = 16;
        int format = ChoosePixelFormat(FDC, &pfd);
        Check(format != 0, "ChoosePixelFormat");
        Check(SetPixelFormat(FDC, format, &pfd), "SetPixelFormat");
        FContext = wglCreateContext(FDC);
        Check(FContext, "wglCreateContext");
        Check(wglMakeCurrent(FDC, FContext), "wglMakeCurrent");
    } catch (...) {
        // The destructor does not run when a constructor throws, so what was made so far is given
        // back here.
        Release();
        throw;
    }
}

GlWindow::~GlWindow() { Release(); }

void GlWindow::Release() {
    if (FContext) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(FContext);
    }
    if (FDC) ReleaseDC(FWindow, FDC);
    if (FWindow) DestroyWindow(FWindow);
    FContext = nullptr;
    FDC = nullptr;
    FWindow = nullptr;
}
