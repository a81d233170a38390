// The lower bound of any host: a plain Win32 window of its own class (CS_OWNDC, its own window
// procedure) inside a plain top-level window, with an OpenGL context on its private device context.
#pragma once
#include <windows.h>
#include <GL/gl.h>

// The pixel format the panel asks for by default: RGBA, 32 colour, 32 depth, 8 accumulation bits,
// double buffer.
PIXELFORMATDESCRIPTOR DefaultRequest();

struct TPlainSteps {
    // ChoosePixelFormat, SetPixelFormat, wglCreateContext, wglMakeCurrent.
    bool Context = true;
    // Then a 4.5 core context through wglCreateContextAttribsARB in place of the legacy one.
    bool Core45 = false;
    // What the panel's creation adds by its own definition: DescribePixelFormat and the three
    // frame-style setters' window calls.
    bool PanelCalls = false;
    // The outline and bitmap font lists as the panel builds them (fonts of the panel's defaults).
    bool FontLists = false;
    // Clear and triangle at each WM_PAINT; otherwise nothing is drawn. glFinish and SwapBuffers
    // follow either way.
    bool Triangle = true;
};

class TPlainGLWindow {
public:
    TPlainGLWindow(int left, int top, int width, int height, const TPlainSteps& steps, bool visible);
    ~TPlainGLWindow();
    TPlainGLWindow(const TPlainGLWindow&) = delete;
    TPlainGLWindow& operator=(const TPlainGLWindow&) = delete;

    HWND Window() const { return FChild; }
    bool HasContext() const { return FRC != nullptr; }
    // Makes the window's context current on the calling thread.
    void MakeCurrent() const { wglMakeCurrent(FDC, FRC); }

private:
    static LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void MakeContext();
    void ApplyFrameStyles();
    void BuildFontLists();
    void Paint();

    TPlainSteps FSteps;
    int FWidth, FHeight;
    HWND FTop = nullptr;
    HWND FChild = nullptr;
    HDC FDC = nullptr;
    HGLRC FRC = nullptr;
    HFONT FFont3D = nullptr, FFont2D = nullptr;
    GLuint FLists3D = 0, FLists2D = 0;
    GLYPHMETRICSFLOAT FMetrics[96] = {};
};
