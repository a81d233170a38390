/*
 * Builds the panel's list of feature steps and passes each point of creation, painting and
 * teardown on to them. One macro list is expanded three times, to declare the factories, to count
 * them and to call them, so its order becomes the order of FSteps and of every run. Notifications
 * go to each step in turn, while yes-or-no questions stop at the first step that settles them. The
 * steps share state through the plan or paint cycle handed along by reference.
 */
#include "panel/gl/panel_features.h"

// Every feature beyond the published properties, in the order its steps run: one line each. The
// feature's own file defines its step and std::unique_ptr<TFeatureStep> Make<Name>Step(TOpenGLWrelPanel&).
#define WREL_PANEL_FEATURES(FEATURE)                                                                                   \
    FEATURE(Report)                                                                                                    \
    FEATURE(FormatRequest)                                                                                             \
    FEATURE(ContextRequest)                                                                                            \
    FEATURE(Sharing)                                                                                                   \
    FEATURE(SwapInterval)                                                                                              \
    FEATURE(Statistics)                                                                                                \
    FEATURE(Capture)                                                                                                   \
    FEATURE(Handover)                                                                                                  \
    FEATURE(ContextReset)                                                                                              \
    FEATURE(DebugOutput)                                                                                               \
    FEATURE(FrameDriver)

// Handover, for example, becomes MakeHandoverStep; a listed name whose factory is defined nowhere
// fails at link time.
#define WREL_DECLARE_FEATURE(Name) std::unique_ptr<TFeatureStep> Make##Name##Step(TOpenGLWrelPanel& panel);
WREL_PANEL_FEATURES(WREL_DECLARE_FEATURE)
#undef WREL_DECLARE_FEATURE

TPanelFeatures::TPanelFeatures(TOpenGLWrelPanel& panel) {
    // One block for the list, not one per doubling.
#define WREL_COUNT_FEATURE(Name) +1
    // Expands to 0 +1 +1 and so on, 11 for the present list, so the pushes below never reallocate.
    FSteps.reserve(0 WREL_PANEL_FEATURES(WREL_COUNT_FEATURE));
#undef WREL_COUNT_FEATURE
#define WREL_REGISTER_FEATURE(Name) FSteps.push_back(Make##Name##Step(panel));
    WREL_PANEL_FEATURES(WREL_REGISTER_FEATURE)
#undef WREL_REGISTER_FEATURE
}

namespace {

// Runs one point on every step, in order.
template <class Steps, class Point, class... Args> void Each(const Steps& steps, Point point, Args&&... args) {
    // The arguments are passed on as lvalues, not forwarded, because a step that moved from one
    // would leave it empty for the next.
    for (const auto& step : steps) ((*step).*point)(args...);
}
// Whether any step answers the point with true.
template <class Steps, class Point> bool Any(const Steps& steps, Point point) {
    // Steps after the first true are not asked, so an answer must not carry a side effect others
    // need; an empty list gives false.
    for (const auto& step : steps)
        if (((*step).*point)()) return true;
    return false;
}

} // namespace

bool TPanelFeatures::Requested() const { return Any(FSteps, &TFeatureStep::Requested); }
void TPanelFeatures::Prepare(TCreationPlan& plan) { Each(FSteps, &TFeatureStep::Prepare, plan); }
// Runs before the device context is taken; a nonzero plan.Format left here replaces the
// multisample search.
void TPanelFeatures::BeforeFormat(TCreationPlan& plan) { Each(FSteps, &TFeatureStep::BeforeFormat, plan); }
void TPanelFeatures::ContextCurrent(TCreationPlan& plan) { Each(FSteps, &TFeatureStep::ContextCurrent, plan); }
// Report stands first, so it copies plan.Notes before the later steps handle the same stage.
void TPanelFeatures::Reached(TCreationPlan& plan, TOpenGLCreationStage stage) {
    Each(FSteps, &TFeatureStep::Reached, plan, stage);
}
void TPanelFeatures::BeforeInit() { Each(FSteps, &TFeatureStep::BeforeInit); }
bool TPanelFeatures::ContextAway() const { return Any(FSteps, &TFeatureStep::ContextAway); }
void TPanelFeatures::BeforePaint(TPaintCycle& cycle) { Each(FSteps, &TFeatureStep::BeforePaint, cycle); }
void TPanelFeatures::AfterDraw(TPaintCycle& cycle) { Each(FSteps, &TFeatureStep::AfterDraw, cycle); }
void TPanelFeatures::BeforePresent() { Each(FSteps, &TFeatureStep::BeforePresent); }
void TPanelFeatures::AfterPaint(const TPaintCycle& cycle) { Each(FSteps, &TFeatureStep::AfterPaint, cycle); }
void TPanelFeatures::MadeCurrent() { Each(FSteps, &TFeatureStep::MadeCurrent); }
// Runs in registration order, not reversed, while the panel still holds its handles.
void TPanelFeatures::Teardown() { Each(FSteps, &TFeatureStep::Teardown); }

// The first step that fails stops the creation; the later ones do not run.
bool TPanelFeatures::ContextMade(TCreationPlan& plan) {
    // Each would discard the results, hence a loop of its own.
    for (const auto& step : FSteps)
        if (!step->ContextMade(plan)) return false;
    return true;
}
