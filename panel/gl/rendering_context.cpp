#include <exception>
#include "panel/gl/extensions.h"
#include "panel/gl/pixel_format.h"
#include "panel/Topenglwrelpanel.h"

bool TOpenGLWrelPanel::CreateRenderingContext() {
    PIXELFORMATDESCRIPTOR pfd = ComposePixelFormatDescriptor(false);
    FMultiSampleActive = false;
    if (FExtensions) StartReport(pfd);
    // A format request's own search replaces the multisample search (-1: the descriptor decides).
    int format = FExtensions ? FindRequestedFormat() : 0;
    if (format == 0 && FMultiSample) {
        format = FindMultiSampleFormat();
        if (format == -1) FMultiSample = false;
        else FMultiSampleActive = true;
    }
    const HWND window = Handle();
    FDC = GetDC(window);
    // Nothing was taken yet, so nothing is given back.
    if (!FDC) {
        ReportSystemError("GetDC:");
        return false;
    }
    // Every failure before the context exists gives back the palette (only the failed
    // wglCreateContext leaves one) and the device context this one way, also when the host's
    // OnError raises on the report. The pixel format, once set, stays on the window.
    const auto release = [&] {
        if (FPalette) {
            SelectPalette(FDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
            const bool deleted = DeleteObject(FPalette) != 0;
            FPalette = nullptr;
            if (!deleted) DoError("DeleteObject: Failed");
        }
        ReleaseDC(window, FDC);
    };
    const auto fail = [&](const char* prefix) {
        try {
            if (prefix) ReportSystemError(prefix);
        } catch (...) {
            release();
            throw;
        }
        release();
        return false;
    };
    if (!FMultiSampleActive && format <= 0) {
        format = ChoosePixelFormat(FDC, &pfd);
        if (format == 0) return fail("ChoosePixelFormat:");
    }
    if (SetPixelFormat(FDC, format, &pfd) != 1) return fail("SetPixelFormat:");
    // Follows the request, before the descriptor is overwritten by the system's description.
    FDoubleBufferFormat = RequestsDoubleBuffer(pfd);
    DescribePixelFormat(FDC, format, sizeof pfd, &pfd);
    FPFD = pfd;
    if (FExtensions) RecordChosenFormat(format);
    if (NeedsPalette(FPFD)) {
        // It has reported its own failure.
        if (!ConstructPalette(FPFD)) return fail(nullptr);
    } else {
        FPalette = nullptr;
    }
    FRC = wglCreateContext(FDC);
    if (!FRC) return fail("wglRenderingContext:");
    // On failure the context, palette and device context stay held for the teardown.
    if (FExtensions && !UpgradeContext()) return false;
    if (!MakeCurrent()) return false;
    if (FExtensions) {
        ApplySwapInterval();
        FinishReport();
        ListenToDebugOutput();
        WatchForReset();
    }
    return true;
}

bool TOpenGLWrelPanel::MakeCurrent() {
    const bool current = (wglGetCurrentContext() == FRC && wglGetCurrentDC() == FDC) || wglMakeCurrent(FDC, FRC);
    if (!current) {
        ReportSystemError("wglMakeCurrent:");
        return false;
    }
    if (FExtensions) EndHandover();
    return true;
}

void TOpenGLWrelPanel::DestroyRenderingContext() {
    // Every step runs even when the host's OnError raises on a report, so that nothing stays
    // held; the first such exception goes on once everything is given back.
    std::exception_ptr raised;
    const auto guarded = [&](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!raised) raised = std::current_exception();
        }
    };
    const auto report = [&](const char* prefix) { guarded([&] { ReportSystemError(prefix); }); };
    // The holders free their display lists in the current context: make sure it is this panel's.
    if (FRC) guarded([&] { MakeCurrent(); });
    FFont3D.reset();
    FFont2D.reset();
    wglMakeCurrent(nullptr, nullptr);
    if (FRC) {
        if (!wglDeleteContext(FRC)) report("wglDeleteContext:");
        // Still selected into FDC: the device context goes with the window.
        if (FPalette && !DeleteObject(FPalette)) report("DeleteObject Failed:");
        FRC = nullptr;
        FPalette = nullptr;
    }
    if (FDC) {
        if (ReleaseDC(Handle(), FDC) == 0) report("ReleaseDC Failed:");
        FDC = nullptr;
    }
    if (raised) std::rethrow_exception(raised);
}
