// The swap interval: applied after every creation (and at once while a context exists), read back.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/creation_plan.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"
#include "panel/gl/report_collection.h"

namespace {

class TSwapIntervalStep : public TFeatureStep {
public:
    explicit TSwapIntervalStep(TOpenGLWrelPanel& panel) : FPanel(panel) {}

    // 0 presents at once, n waits for n vertical blanks, -n is adaptive (late frames do not wait).
    std::optional<int> Asked;

    bool Requested() const override { return Asked.has_value(); }
    void Prepare(TCreationPlan& plan) override { plan.Report->SwapIntervalAsked = Asked; }
    void ContextCurrent(TCreationPlan& plan) override { Apply(*plan.Report, plan.Wgl, plan.DC()); }

    // With the panel's context current.
    void Apply(TOpenGLContextReport& report, TWglFunctions& wgl, HDC dc) {
        if (!Asked) return;
        const int asked = *Asked;
        report.SwapIntervalAsked = asked;
        const auto set = wgl.SwapInterval();
        const auto get = wgl.GetSwapInterval();
        if (!set) {
            report.Steps.push_back("no wglSwapIntervalEXT: the driver's swap interval stays");
        } else {
            int value = asked;
            if (asked < 0 && !wgl.HasExtension(dc, "WGL_EXT_swap_control_tear")) {
                // The most negative interval has no positive one: the largest stands for it.
                value = asked == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -asked;
                report.Steps.push_back(String("no WGL_EXT_swap_control_tear: swap interval " + std::to_string(asked) +
                                              " became " + std::to_string(value)));
            }
            if (!set(value)) TPanelInternals::ReportSystemError(FPanel, "wglSwapIntervalEXT:");
        }
        report.SwapInterval = get ? std::optional<int>(get()) : std::nullopt;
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
    if (FRC && MakeCurrent()) step.Apply(FFeatures->Get<TReportStep>().Collected(), FFeatures->Wgl, FDC);
}

std::optional<int> TOpenGLWrelPanel::SwapInterval() const {
    return FFeatures->Get<TReportStep>().Collected().SwapInterval;
}
