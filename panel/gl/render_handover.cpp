// The hand-over of the context to another thread: once the window's thread releases it
// (ReleaseCurrent), its paints leave the context alone until MakeCurrent on that thread takes it
// back. Read and written only on the window's thread.
#include <memory>
#include <string>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/current_context.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"
#include "rtl/exceptions.h"

namespace {

class THandoverStep : public TFeatureStep {
public:
    explicit THandoverStep(TOpenGLWrelPanel& panel) : FPanel(panel) {}

    bool Away = false;

    bool ContextAway() const override { return Away; }
    // The window's thread has the context again once it made it current there.
    void MadeCurrent() override {
        if (Away && TPanelInternals::OnWindowThread(FPanel)) Away = false;
    }

private:
    TOpenGLWrelPanel& FPanel;
};

} // namespace

std::unique_ptr<TFeatureStep> MakeHandoverStep(TOpenGLWrelPanel& panel) {
    return std::make_unique<THandoverStep>(panel);
}

bool TOpenGLWrelPanel::OnWindowThread() {
    return HandleAllocated() && GetWindowThreadProcessId(Handle(), nullptr) == GetCurrentThreadId();
}

void TOpenGLWrelPanel::RequireWindowThread(const char* call) {
    if (HandleAllocated() && !OnWindowThread())
        throw Exception(std::string(call) + ": called on a thread other than the window's");
}

bool TOpenGLWrelPanel::ReleaseCurrent() {
    if (!MakeCurrentOnThread(nullptr, nullptr)) {
        ReportSystemError("wglMakeCurrent:");
        return false;
    }
    // Only the window's own thread hands the context away; a worker releasing it gives it back.
    if (FRC && OnWindowThread()) FFeatures->Get<THandoverStep>().Away = true;
    return true;
}
