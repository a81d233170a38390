#include "panel/gl/pixel_format.h"
#include "panel/Topenglwrelpanel.h"

bool TOpenGLWrelPanel::CreateRenderingContext() {
    PIXELFORMATDESCRIPTOR pfd = ComposePixelFormatDescriptor(false);
    FMultiSampleActive = false;
    int format = 0;
    if (FMultiSample) {
        format = FindMultiSampleFormat();
        if (format == -1) FMultiSample = false;
        else FMultiSampleActive = true;
    }
    const HWND window = Handle();
    FDC = GetDC(window);
    // Every failure before the context exists gives the device context back this one way; the
    // pixel format, once set, stays on the window.
    const auto fail = [&] {
        ReleaseDC(window, FDC);
        return false;
    };
    if (!FMultiSampleActive) {
        format = ChoosePixelFormat(FDC, &pfd);
        if (format == 0) {
            ReportSystemError("ChoosePixelFormat:");
            return fail();
        }
    }
    if (SetPixelFormat(FDC, format, &pfd) != 1) {
        ReportSystemError("SetPixelFormat:");
        return fail();
    }
    // Follows the request, before the descriptor is overwritten by the system's description.
    FDoubleBufferFormat = RequestsDoubleBuffer(pfd);
    DescribePixelFormat(FDC, format, sizeof pfd, &pfd);
    FPFD = pfd;
    if (NeedsPalette(FPFD)) {
        if (!ConstructPalette(FPFD)) return fail();
    } else {
        FPalette = nullptr;
    }
    FRC = wglCreateContext(FDC);
    if (!FRC) {
        ReportSystemError("wglRenderingContext:");
        if (FPalette) {
            SelectPalette(FDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
            if (!DeleteObject(FPalette)) DoError("DeleteObject: Failed");
            FPalette = nullptr;
        }
        return fail();
    }
    // On failure the context, palette and device context stay held for the teardown.
    return MakeCurrent();
}

bool TOpenGLWrelPanel::MakeCurrent() {
    if (wglGetCurrentContext() == FRC && wglGetCurrentDC() == FDC) return true;
    if (wglMakeCurrent(FDC, FRC)) return true;
    ReportSystemError("wglMakeCurrent:");
    return false;
}

void TOpenGLWrelPanel::DestroyRenderingContext() {
    // The holders free their display lists in the current context: make sure it is this panel's.
    if (FRC) MakeCurrent();
    FFont3D.reset();
    FFont2D.reset();
    wglMakeCurrent(nullptr, nullptr);
    if (FRC) {
        if (!wglDeleteContext(FRC)) ReportSystemError("wglDeleteContext:");
        // Still selected into FDC: the device context goes with the window.
        if (FPalette && !DeleteObject(FPalette)) ReportSystemError("DeleteObject Failed:");
        FRC = nullptr;
        FPalette = nullptr;
    }
    if (FDC) {
        if (ReleaseDC(Handle(), FDC) == 0) ReportSystemError("ReleaseDC Failed:");
        FDC = nullptr;
    }
}
