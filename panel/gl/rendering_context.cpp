#include <exception>
#include "panel/gl/creation_plan.h"
#include "panel/gl/current_context.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/pixel_format.h"
#include "panel/Topenglwrelpanel.h"

bool TOpenGLWrelPanel::CreateRenderingContext() {
    TCreationPlan plan(*this, *FFeatures);
    FMultiSampleActive = false;
    FFeatures->Reached(plan, TOpenGLCreationStage::Started);
    FFeatures->BeforeFormat(plan);
    // A step's own choice replaces the multisample search (-1: the descriptor decides).
    int format = plan.Format;
    if (format == 0 && FMultiSample) {
        format = FindMultiSampleFormat();
        if (format == -1) FMultiSample = false;
        else FMultiSampleActive = true;
    }
    const HWND window = Handle();
    plan.TakeDC(GetDC(window));
    // Nothing was taken yet, so nothing is given back.
    if (!plan.DC()) {
        ReportSystemError("GetDC:");
        return false;
    }
    // Every failure before the context exists goes through the plan's one release; the pixel
    // format, once set, stays on the window.
    PIXELFORMATDESCRIPTOR pfd = plan.Composed;
    if (!FMultiSampleActive && format <= 0) {
        format = ChoosePixelFormat(plan.DC(), &pfd);
        if (format == 0) return plan.Fail("ChoosePixelFormat:");
    }
    if (SetPixelFormat(plan.DC(), format, &pfd) != 1) return plan.Fail("SetPixelFormat:");
    // Follows the request, before the descriptor is overwritten by the system's description.
    FDoubleBufferFormat = RequestsDoubleBuffer(pfd);
    DescribePixelFormat(plan.DC(), format, sizeof pfd, &pfd);
    FPFD = pfd;
    plan.Format = format;
    plan.Described = pfd;
    FFeatures->Reached(plan, TOpenGLCreationStage::FormatSet);
    if (NeedsPalette(FPFD)) {
        // It has reported its own failure.
        plan.TakePalette(ConstructPalette(plan.DC(), FPFD));
        if (!plan.Palette()) return plan.Fail(nullptr);
    }
    plan.TakeContext(wglCreateContext(plan.DC()));
    if (!plan.RC()) return plan.Fail("wglRenderingContext:");
    FFeatures->Reached(plan, TOpenGLCreationStage::ContextCreated);
    // From here on a failure leaves the context, palette and device context held for the teardown.
    const bool made = FFeatures->ContextMade(plan);
    plan.Commit();
    if (!made || !MakeCurrent()) return false;
    FFeatures->ContextCurrent(plan);
    FFeatures->Reached(plan, TOpenGLCreationStage::ContextCurrent);
    return true;
}

bool TOpenGLWrelPanel::MakeCurrent() {
    if (wglGetCurrentContext() == FRC && wglGetCurrentDC() == FDC) {
        RememberCurrent(FDC, FRC);
    } else if (!MakeCurrentOnThread(FDC, FRC)) {
        ReportSystemError("wglMakeCurrent:");
        return false;
    }
    FFeatures->MadeCurrent();
    return true;
}

void TOpenGLWrelPanel::DestroyRenderingContext() {
    // Every step runs even when the host's OnError raises on a report, so that nothing stays
    // held; the first such exception goes on once everything is given back.
    std::exception_ptr raised;
    FFeatures->Teardown();
    // The holders free their display lists in the current context: make sure it is this panel's.
    if (FRC) {
        try {
            MakeCurrent();
        } catch (...) { raised = std::current_exception(); }
    }
    FFont3D.reset();
    FFont2D.reset();
    TSurfaceHandles held{FDC, FPalette, FRC};
    FDC = nullptr;
    FPalette = nullptr;
    FRC = nullptr;
    ReleaseSurface(*this, held, TRelease::Teardown, raised);
    if (raised) std::rethrow_exception(raised);
}
