// A lost context: with a robust context that asked for reset notification, each paint ends with
// the status query; a reset is reported once and the window made again, so that OnPreInit and
// OnInit run again and the host makes its objects again in the new context. A driver that loses
// every new context before a paint finds it well must not hold the message loop: after a few such
// re-creations in a row the panel reports once more and stops making it again.
#include <memory>
#include <string>
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/creation_plan.h"
#include "panel/gl/feature_step.h"
#include "panel/gl/gl_functions.h"
#include "panel/gl/panel_internals.h"

namespace {

const char* StatusText(GLenum status) {
    switch (status) {
    case GL_GUILTY_CONTEXT_RESET: return "guilty context reset (this context caused it)";
    case GL_INNOCENT_CONTEXT_RESET: return "innocent context reset (another context caused it)";
    case GL_UNKNOWN_CONTEXT_RESET: return "unknown context reset (the cause is not known)";
    default: return "context reset";
    }
}

class TContextResetStep : public TFeatureStep {
public:
    explicit TContextResetStep(TOpenGLWrelPanel& panel) : FPanel(panel) {}

    void ContextCurrent(TCreationPlan& plan) override {
        // A creation the host brought about starts a new count.
        if (!FRecreating) FInARow = 0;
        if (!plan.ContextRequest || !plan.ContextRequest->Robust) return;
        FStatus = reinterpret_cast<PFNGLGETGRAPHICSRESETSTATUSPROC>(
            GlFunction("glGetGraphicsResetStatus", "glGetGraphicsResetStatusARB"));
    }

    // A paint that drew has the panel's context current.
    void AfterPaint(const TPaintCycle& cycle) override {
        if (!FStatus || !cycle.Draws) return;
        const GLenum status = FStatus();
        if (status == GL_NO_ERROR) {
            FInARow = 0;
            return;
        }
        // The lost context answers so for ever: one report, then a new context, unless the driver
        // keeps losing them; then the lost one stays until the host makes it again.
        FStatus = nullptr;
        const bool again = ++FInARow <= kMaxInARow;
        const std::string end = again ? "; the panel makes its context again"
                                      : "; lost again after " + std::to_string(kMaxInARow) +
                                            " new contexts in a row, the panel stops making it again";
        const String text(std::string("glGetGraphicsResetStatus: ") + StatusText(status) + end);
        try {
            TPanelInternals::DoError(FPanel, text);
        } catch (...) {
            if (again) Recreate();
            throw;
        }
        if (again) Recreate();
    }

    void Teardown() override { FStatus = nullptr; }

private:
    // New contexts in a row that were lost before any paint found them well.
    static constexpr int kMaxInARow = 3;

    void Recreate() {
        FRecreating = true;
        struct TEnd {
            bool& flag;
            ~TEnd() { flag = false; }
        } end{FRecreating};
        FPanel.RecreateWnd();
    }

    TOpenGLWrelPanel& FPanel;
    // The context's status query, while it asked for reset notification.
    PFNGLGETGRAPHICSRESETSTATUSPROC FStatus = nullptr;
    int FInARow = 0;
    bool FRecreating = false;
};

} // namespace

std::unique_ptr<TFeatureStep> MakeContextResetStep(TOpenGLWrelPanel& panel) {
    return std::make_unique<TContextResetStep>(panel);
}
