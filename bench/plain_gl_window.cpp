/*
 * Makes a bare Win32 window with an OpenGL context as the counterpart to the panel, doing only the
 * steps it is asked for. The constructor registers the classes, creates a popup with a child
 * inside it, then makes the context, the font lists and the style calls in that order. Windows
 * reaches the object through the pointer that the child stores during its creation, and WM_PAINT
 * leads from there to Paint. One device context serves setup, painting and teardown.
 */
#include "plain_gl_window.h"
#include <GL/wglext.h>
#include <stdexcept>
#include <string>
#include "scene.h"

namespace {

constexpr char kTopClass[] = "PlainBenchTop";
constexpr char kChildClass[] = "PlainBenchGL";
// Character codes 32 to 127. The list of a character is the base plus its code minus 32, so 'A'
// (65) is at base + 33.
constexpr int kFirstGlyph = 32, kNumGlyphs = 96;

// The classes last for the whole process, so only the first successful call registers them, and
// its procedure serves all later windows.
void RegisterClasses(WNDPROC childProc) {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA top{};
    top.lpfnWndProc = &DefWindowProcA;
    top.hInstance = GetModuleHandleA(nullptr);
    top.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    top.lpszClassName = kTopClass;
    WNDCLASSA child = top;
    // The child keeps one device context for its lifetime, so the state set on FDC holds from one
    // paint to the next.
    child.style = CS_OWNDC;
    child.lpfnWndProc = childProc;
    child.lpszClassName = kChildClass;
    if (!RegisterClassA(&top) || !RegisterClassA(&child))
        throw std::runtime_error("plain window: RegisterClassA failed with error " + std::to_string(GetLastError()));
    registered = true;
}

HFONT PanelDefaultFont() {
    return CreateFontA(-9, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
}

} // namespace

PIXELFORMATDESCRIPTOR DefaultRequest() {
    // Fields not set below stay zero, so no alpha or stencil bits are asked for.
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cAccumBits = 8;
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

TPlainGLWindow::TPlainGLWindow(int left, int top, int width, int height, const TPlainSteps& steps, bool visible)
    : FSteps(steps), FWidth(width), FHeight(height) {
    RegisterClasses(&ChildProc);
    const DWORD shown = visible ? WS_VISIBLE : 0;
    FTop = CreateWindowExA(0, kTopClass, "plain", WS_POPUP | WS_CLIPCHILDREN | shown, left, top, width, height, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    // `this` travels as the creation parameter and reaches ChildProc in WM_NCCREATE.
    FChild = CreateWindowExA(0, kChildClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, width,
                             height, FTop, nullptr, GetModuleHandleA(nullptr), this);
    if (!FTop || !FChild) {
        if (FTop) DestroyWindow(FTop);
        throw std::runtime_error("plain window: CreateWindowExA failed with error " + std::to_string(GetLastError()));
    }
    // A window without a context stops here, so the font list and panel call steps have no effect
    // on it.
    if (!FSteps.Context) return;
    MakeContext();
    if (FSteps.FontLists) BuildFontLists();
    if (FSteps.PanelCalls) ApplyFrameStyles();
}

TPlainGLWindow::~TPlainGLWindow() {
    if (FRC) {
        // Lists can be deleted only while their context is current, and the context is released
        // before it is deleted itself.
        wglMakeCurrent(FDC, FRC);
        if (FLists3D) glDeleteLists(FLists3D, kNumGlyphs);
        if (FLists2D) glDeleteLists(FLists2D, kNumGlyphs);
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(FRC);
    }
    if (FDC) ReleaseDC(FChild, FDC);
    if (FFont3D) DeleteObject(FFont3D);
    if (FFont2D) DeleteObject(FFont2D);
    // Destroying the popup destroys the child too, so the child's device context is given back
    // before this.
    DestroyWindow(FTop);
}

void TPlainGLWindow::MakeContext() {
    FDC = GetDC(FChild);
    PIXELFORMATDESCRIPTOR pfd = DefaultRequest();
    const int format = ChoosePixelFormat(FDC, &pfd);
    if (!format || !SetPixelFormat(FDC, format, &pfd))
        throw std::runtime_error("plain window: no pixel format, error " + std::to_string(GetLastError()));
    // The description is not read afterwards; the call is made to match the panel's.
    if (FSteps.PanelCalls) DescribePixelFormat(FDC, format, sizeof pfd, &pfd);
    FRC = wglCreateContext(FDC);
    if (!FRC || !wglMakeCurrent(FDC, FRC))
        throw std::runtime_error("plain window: no context, error " + std::to_string(GetLastError()));
    if (!FSteps.Core45) return;
    // wglGetProcAddress needs a current context, so the legacy one made above has to exist first.
    // It is replaced once the 4.5 core context has been made.
    const auto create = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglCreateContextAttribsARB")));
    const int attributes[] = {
        WGL_CONTEXT_MAJOR_VERSION_ARB,    4, WGL_CONTEXT_MINOR_VERSION_ARB, 5, WGL_CONTEXT_PROFILE_MASK_ARB,
        WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0};
    const HGLRC core = create ? create(FDC, nullptr, attributes) : nullptr;
    if (!core) throw std::runtime_error("plain window: no 4.5 core context, error " + std::to_string(GetLastError()));
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(FRC);
    FRC = core;
    wglMakeCurrent(FDC, FRC);
}

// The window calls of the tool-window, sizing-frame and border setters, each switched off.
void TPlainGLWindow::ApplyFrameStyles() {
    SetWindowLongA(FChild, GWL_STYLE, GetWindowLongA(FChild, GWL_STYLE) & ~WS_CAPTION);
    SetWindowLongA(FChild, GWL_EXSTYLE, GetWindowLongA(FChild, GWL_EXSTYLE) & ~WS_EX_TOOLWINDOW);
    // One pixel wider and back, 257 and then 256, makes two real size changes; repeating the
    // current size would make none.
    SetWindowPos(FChild, nullptr, 0, 0, FWidth + 1, FHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(FChild, nullptr, 0, 0, FWidth, FHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowLongA(FChild, GWL_STYLE, GetWindowLongA(FChild, GWL_STYLE) & ~WS_THICKFRAME);
    // SWP_FRAMECHANGED makes the system recompute the frame, which a changed style alone does not
    // do.
    SetWindowPos(FChild, HWND_TOP, 0, 0, FWidth, FHeight, SWP_FRAMECHANGED);
    SetWindowLongA(FChild, GWL_EXSTYLE, GetWindowLongA(FChild, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
    SetWindowPos(FChild, HWND_TOP, 0, 0, FWidth, FHeight, SWP_FRAMECHANGED);
}

// As the panel does it: a font object of its own per list set, selected and deleted after.
void TPlainGLWindow::BuildFontLists() {
    FFont3D = PanelDefaultFont();
    FFont2D = PanelDefaultFont();
    const auto withOwnFont = [&](HFONT font, auto&& build) {
        LOGFONTA description{};
        GetObjectA(font, sizeof description, &description);
        const HFONT own = CreateFontIndirectA(&description);
        SelectObject(FDC, own);
        build();
        DeleteObject(own);
    };
    FLists3D = glGenLists(kNumGlyphs);
    withOwnFont(FFont3D, [&] {
        wglUseFontOutlinesA(FDC, kFirstGlyph, kNumGlyphs, FLists3D, 1.0f, 0.1f, WGL_FONT_POLYGONS, FMetrics);
    });
    FLists2D = glGenLists(kNumGlyphs);
    withOwnFont(FFont2D, [&] { wglUseFontBitmapsA(FDC, kFirstGlyph, kNumGlyphs, FLists2D); });
}

void TPlainGLWindow::Paint() {
    PAINTSTRUCT ps;
    // BeginPaint validates the update region; without it WM_PAINT would keep coming back.
    BeginPaint(FChild, &ps);
    if (FRC) {
        if (FSteps.Triangle) DrawTriangle(FWidth, FHeight);
        // Waits for the drawing to complete, so its cost falls within this paint.
        glFinish();
        SwapBuffers(FDC);
    }
    EndPaint(FChild, &ps);
}

LRESULT CALLBACK TPlainGLWindow::ChildProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Until this message has stored the pointer, `self` is null and messages take the default
    // path. WM_NCCREATE itself also goes on to DefWindowProcA, whose result lets the creation
    // continue.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TPlainGLWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT:
        if (self) {
            self->Paint();
            return 0;
        }
        break;
    // Reports the background as erased, so nothing is filled in before the GL drawing.
    case WM_ERASEBKGND: return 1;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
