// A lost context: with a robust context that asked for reset notification, each paint ends with
// the status query; a reset is reported once and the window made again, so that OnPreInit and
// OnInit run again and the host makes its objects again in the new context.
#include <memory>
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
        if (!plan.ContextRequest || !plan.ContextRequest->Robust) return;
        FStatus = reinterpret_cast<PFNGLGETGRAPHICSRESETSTATUSPROC>(
            GlFunction("glGetGraphicsResetStatus", "glGetGraphicsResetStatusARB"));
    }

    // A paint that drew has the panel's context current.
    void AfterPaint(const TPaintCycle& cycle) override {
        if (!FStatus || !cycle.Draws) return;
        const GLenum status = FStatus();
        if (status == GL_NO_ERROR) return;
        // The lost context answers so for ever: one report, then a new context.
        FStatus = nullptr;
        try {
            TPanelInternals::DoError(FPanel, String("glGetGraphicsResetStatus: ") + StatusText(status) +
                                                 "; the panel makes its context again");
        } catch (...) {
            FPanel.RecreateWnd();
            throw;
        }
        FPanel.RecreateWnd();
    }

    void Teardown() override { FStatus = nullptr; }

private:
    TOpenGLWrelPanel& FPanel;
    // The context's status query, while it asked for reset notification.
    PFNGLGETGRAPHICSRESETSTATUSPROC FStatus = nullptr;
};

} // namespace

std::unique_ptr<TFeatureStep> MakeContextResetStep(TOpenGLWrelPanel& panel) {
    return std::make_unique<TContextResetStep>(panel);
}
