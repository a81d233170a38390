/*
 * Draws a preview scene or a plain face, then the marks, in each visible window of a form that
 * holds a pixel format. Contexts and report summaries stay in FTargets between passes, found again
 * by window handle and format. A pass ends by releasing the targets of windows it did not meet.
 * Failed system calls are passed to a callback, and the pass goes on with the next window.
 */
#include "design_live_preview.h"
#include <algorithm>
#include <optional>
#include <GL/gl.h>
#include "panel_reports.h"
#include "preview_scene.h"
#include "preview_summary.h"
#include "vcl/forms.h"
#include "vcl/win32_error.h"
#include "window_dc.h"

namespace {

// The context current before the preview's, current again after it on every path.
class TKeptCurrent {
public:
    TKeptCurrent() : FDC(wglGetCurrentDC()), FContext(wglGetCurrentContext()) {}
    // With no context current before, both arguments are null, which leaves the thread without
    // one.
    ~TKeptCurrent() { wglMakeCurrent(FContext ? FDC : nullptr, FContext); }
    TKeptCurrent(const TKeptCurrent&) = delete;
    TKeptCurrent& operator=(const TKeptCurrent&) = delete;

private:
    HDC FDC;
    HGLRC FContext;
};

std::string Failure(const char* call, const TWinControl* panel) {
    return "live preview of " + panel->Name().ToUtf8() + ": " + Win32Error(call).Message().ToUtf8();
}

} // namespace

void TDesignLivePreview::Draw(TForm& form, bool scene, const TPanelReportRequest* reports,
                              const std::vector<TDesignMark>& marks,
                              const std::function<void(const std::string&)>& failed) {
    std::vector<HWND> seen;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(form.Components(i));
        if (!control || !control->HandleAllocated() || !IsWindowVisible(control->Handle())) continue;
        const TWindowDC dc(control->Handle());
        const int format = GetPixelFormat(dc.DC());
        if (format <= 0) continue;
        // Noted before the context is checked: a target whose context failed then stays in the
        // list, and its failure is not repeated at each pass.
        seen.push_back(control->Handle());
        // The reference points into FTargets and holds only until the next TargetOf call, which
        // may add or erase.
        const TTarget& target = TargetOf(*control, dc.DC(), format, reports, failed);
        if (!target.Context) continue;
        POINT origin{0, 0};
        MapWindowPoints(control->Handle(), form.Handle(), &origin, 1);
        DrawIn(*control, dc.DC(), target, scene, marks, origin, failed);
    }
    // The contexts of windows gone with an edit.
    for (auto t = FTargets.begin(); t != FTargets.end();) {
        // A window that is merely hidden was not seen either; it gets a new context once it shows
        // again.
        if (std::find(seen.begin(), seen.end(), t->Window) != seen.end()) {
            ++t;
            continue;
        }
        Release(*t);
        t = FTargets.erase(t);
    }
}

const TDesignLivePreview::TTarget& TDesignLivePreview::TargetOf(TWinControl& panel, HDC dc, int format,
                                                                const TPanelReportRequest* reports,
                                                                const std::function<void(const std::string&)>& failed) {
    auto target =
        std::find_if(FTargets.begin(), FTargets.end(), [&](const TTarget& t) { return t.Window == panel.Handle(); });
    // A target with a null context is returned here too, so a failed creation is reported once.
    if (target != FTargets.end() && target->Format == format) return *target;
    if (target != FTargets.end()) {
        // TTarget has no destructor, so the context must be deleted before the entry is erased.
        Release(*target);
        FTargets.erase(target);
    }
    const HGLRC context = wglCreateContext(dc);
    if (!context) failed(Failure("wglCreateContext", &panel));
    PIXELFORMATDESCRIPTOR pfd{};
    DescribePixelFormat(dc, format, sizeof pfd, &pfd);
    // The window is the panel's latest creation, so its report is that creation's.
    const std::optional<TPanelReport> report = reports ? reports->ReportOf(panel) : std::nullopt;
    FTargets.push_back(TTarget{panel.Handle(), format, context, (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0,
                               report ? PreviewSummary(*report) : std::string()});
    return FTargets.back();
}

void TDesignLivePreview::DrawIn(TWinControl& panel, HDC dc, const TTarget& target, bool scene,
                                const std::vector<TDesignMark>& marks, POINT origin,
                                const std::function<void(const std::string&)>& failed) {
    // Declared before the scene and so destroyed after it: the scene goes while the preview's
    // context is still current.
    const TKeptCurrent kept;
    if (!wglMakeCurrent(dc, target.Context)) {
        failed(Failure("wglMakeCurrent", &panel));
        return;
    }
    TPreviewScene drawn(&panel);
    if (scene) {
        drawn.SetSummary(target.Summary);
        drawn.Draw();
    } else {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        glClearColor(GetRValue(face) / 255.0f, GetGValue(face) / 255.0f, GetBValue(face) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    drawn.DrawMarks(marks, origin);
    // Without a back buffer there is nothing to swap. A failed swap is reported, yet the frame
    // still counts below.
    if (target.DoubleBuffer && !SwapBuffers(dc)) failed(Failure("SwapBuffers", &panel));
    ++FFrames;
}

TDesignLivePreview::~TDesignLivePreview() {
    for (const TTarget& t : FTargets) Release(t);
}

void TDesignLivePreview::Release(const TTarget& target) {
    if (target.Context) wglDeleteContext(target.Context);
}
