// The swap interval: applied after every creation (and at once while a context exists), read back.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/creation_plan.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"

namespace {

class TSwapIntervalStep : public TFeatureStep {
public:
    explicit TSwapIntervalStep(TOpenGLWrelPanel& panel) : FPanel(panel) {}

    // 0 presents at once, n waits for n vertical blanks, -n is adaptive (late frames do not wait).
    std::optional<int> Asked;

    // As read back after it was last applied.
    std::optional<int> Obtained;

    bool Requested() const override { return Asked.has_value(); }
    void Prepare(TCreationPlan& plan) override {
        plan.SwapIntervalAsked = Asked;
        Obtained.reset();
    }
    void ContextCurrent(TCreationPlan& plan) override {
        if (!Asked) return;
        Apply(plan.Functions, plan.DC(), plan.Notes);
        plan.SwapInterval = Obtained;
    }

    // With the panel's context current; what it had to change goes to `notes`.
    void Apply(TContextFunctions& functions, HDC dc, std::vector<String>& notes) {
        if (!Asked) return;
        const int asked = *Asked;
        const auto set = functions.SwapInterval();
        const auto get = functions.GetSwapInterval();
        if (!set) {
            notes.push_back("no wglSwapIntervalEXT: the driver's swap interval stays");
        } else {
            int value = asked;
            if (asked < 0 && !functions.HasExtension(dc, "WGL_EXT_swap_control_tear")) {
                // The most negative interval has no positive one: the largest stands for it.
                value = asked == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -asked;
                notes.push_back(String("no WGL_EXT_swap_control_tear: swap interval " + std::to_string(asked) +
                                       " became " + std::to_string(value)));
            }
            if (!set(value)) TPanelInternals::ReportSystemError(FPanel, "wglSwapIntervalEXT:");
        }
        Obtained = get ? std::optional<int>(get()) : std::nullopt;
    }

private:
    TOpenGLWrelPanel& FPanel;
};

} // namespace

std::unique_ptr<TFeatureStep> MakeSwapIntervalStep(TOpenGLWrelPanel& panel) {
    return std::make_unique<TSwapIntervalStep>(panel);
}

void TOpenGLWrelPanel::SetSwapInterval(int interval) {
    TSwapIntervalStep& step = FFeatures->Get<TSwapIntervalStep>();
    step.Asked = interval;
    // Between creations no report collects what it had to change; SwapInterval() reads the value.
    std::vector<String> notes;
    if (FRC && MakeCurrent()) step.Apply(FFeatures->Functions, FDC, notes);
}

std::optional<int> TOpenGLWrelPanel::SwapInterval() const { return FFeatures->Get<TSwapIntervalStep>().Obtained; }
