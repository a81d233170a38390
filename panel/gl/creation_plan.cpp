#include "panel/gl/creation_plan.h"
#include "panel/gl/current_context.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"

namespace {

using I = TPanelInternals;

// The format request with each FromProperties replaced: from the composed descriptor, and the
// sample count the properties ask for.
TOpenGLFormatRequest Resolve(const TOpenGLFormatRequest& request, const PIXELFORMATDESCRIPTOR& composed,
                             int propertySamples) {
    constexpr int fromProperties = TOpenGLFormatRequest::FromProperties;
    const auto resolve = [](int value, int property) { return value == fromProperties ? property : value; };
    TOpenGLFormatRequest r = request;
    r.ColorBits = resolve(r.ColorBits, composed.cColorBits);
    r.AlphaBits = resolve(r.AlphaBits, composed.cAlphaBits);
    r.DepthBits = resolve(r.DepthBits, composed.cDepthBits);
    r.StencilBits = resolve(r.StencilBits, composed.cStencilBits);
    r.AccumBits = resolve(r.AccumBits, composed.cAccumBits);
    r.Samples = resolve(r.Samples, propertySamples);
    return r;
}

} // namespace

void ReleaseSurface(TOpenGLWrelPanel& panel, TSurfaceHandles& held, TRelease release, std::exception_ptr& raised) {
    const auto guarded = [&](auto&& part) {
        try {
            part();
        } catch (...) {
            if (!raised) raised = std::current_exception();
        }
    };
    const auto report = [&](const char* prefix) { guarded([&] { I::ReportSystemError(panel, prefix); }); };
    const bool failedCreation = release == TRelease::FailedCreation;
    // Whatever context is current on the thread is released, whichever panel's it is.
    if (!failedCreation) MakeCurrentOnThread(nullptr, nullptr);
    if (held.RC) {
        ForgetContext(held.RC);
        if (!wglDeleteContext(held.RC)) report("wglDeleteContext:");
        held.RC = nullptr;
    }
    if (held.Palette) {
        // A failed creation selects the stock palette first; the teardown deletes the panel's own
        // while it is still selected: the device context goes with the window.
        if (failedCreation) {
            SelectPalette(held.DC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
            if (!DeleteObject(held.Palette)) guarded([&] { I::DoError(panel, "DeleteObject: Failed"); });
        } else if (!DeleteObject(held.Palette)) {
            report("DeleteObject Failed:");
        }
        held.Palette = nullptr;
    }
    if (held.DC && release != TRelease::ReplacedContext) {
        // A failed creation keeps the value for the teardown, which releases it once more.
        if (failedCreation) {
            ReleaseDC(I::Window(panel), held.DC);
        } else {
            if (ReleaseDC(I::Window(panel), held.DC) == 0) report("ReleaseDC Failed:");
            held.DC = nullptr;
        }
    }
}

TCreationPlan::TCreationPlan(TOpenGLWrelPanel& panel, TPanelFeatures& features)
    : Panel(panel), Composed(I::Compose(panel, false)), ReportWanted(features.Requested()), Functions(features.Functions) {
    // A new context asks the driver again.
    Functions.Clear();
    features.Prepare(*this);
    Asked = Resolve(FormatRequest ? *FormatRequest : TOpenGLFormatRequest{}, Composed, I::PropertySamples(panel));
}

void TCreationPlan::ReplaceContext(HGLRC made) {
    TSurfaceHandles legacy{nullptr, nullptr, FHeld.RC};
    FHeld.RC = made;
    std::exception_ptr raised;
    ReleaseSurface(Panel, legacy, TRelease::ReplacedContext, raised);
    if (raised) std::rethrow_exception(raised);
}

bool TCreationPlan::Fail(const char* prefix) {
    std::exception_ptr raised;
    try {
        if (prefix) I::ReportSystemError(Panel, prefix);
    } catch (...) { raised = std::current_exception(); }
    ReleaseSurface(Panel, FHeld, TRelease::FailedCreation, raised);
    Commit();
    if (raised) std::rethrow_exception(raised);
    return false;
}

void TCreationPlan::Commit() {
    if (FCommitted) return;
    FCommitted = true;
    I::DC(Panel) = FHeld.DC;
    I::Palette(Panel) = FHeld.Palette;
    I::RC(Panel) = FHeld.RC;
}
