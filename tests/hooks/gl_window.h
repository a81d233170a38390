// A small hidden window with a pixel format and a current OpenGL context, so OpenGL calls in a
// test reach a real driver.
#pragma once
#include <windows.h>

class GlWindow {
public:
    GlWindow();
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    HWND Handle() const { return FWindow; }
    HDC DC() const { return FDC; }
    HGLRC Context() const { return FContext; }

private:
    void Release();

    HWND FWindow = nullptr;
    HDC FDC = nullptr;
    HGLRC FContext = nullptr;
};
