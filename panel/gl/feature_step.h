// A feature of the panel beyond its published properties, as a step at the named points of the
// creation, the paint and the teardown. Every point does nothing unless the step overrides it; a
// step whose feature was not asked for does nothing at any point, so the panel makes exactly its
// published calls. The steps run in the order they are registered (panel/gl/panel_features.cpp).
#pragma once
#include <cstdint>
#include "panel/api/context_report.h"

class TCreationPlan;

// The counter readings of one paint, for the steps that time it.
struct TPaintCycle {
    // OnPaint is assigned: the paint draws.
    bool Draws = false;
    // A step wants the counter read at the paint's start, after OnPaint and at its end.
    bool Timed = false;
    std::int64_t Start = 0, Painted = 0, End = 0;
};

class TFeatureStep {
public:
    TFeatureStep() = default;
    TFeatureStep(const TFeatureStep&) = delete;
    TFeatureStep& operator=(const TFeatureStep&) = delete;
    virtual ~TFeatureStep() = default;

    // The host asked for the feature: the creation report is collected while any step says so.
    virtual bool Requested() const { return false; }

    // The creation, in this order. Prepare puts the step's request into the plan before it is
    // resolved (no system calls); BeforeFormat may choose the pixel format (plan.Format);
    // ContextMade runs once the context exists, before it is made current, and returns false
    // after a reported failure (the creation stops, the plan's handles go to the teardown);
    // ContextCurrent runs with the panel's context current.
    virtual void Prepare(TCreationPlan&) {}
    virtual void BeforeFormat(TCreationPlan&) {}
    virtual bool ContextMade(TCreationPlan&) { return true; }
    virtual void ContextCurrent(TCreationPlan&) {}
    // How far the creation went, told as it gets there: the report observes the steps here.
    virtual void Reached(TCreationPlan&, TOpenGLCreationStage) {}
    // The panel's own part of the creation is over (font lists, frame styles): OnInit fires next,
    // and what the context does from here on is the host's.
    virtual void BeforeInit() {}

    // The paint: whether the context is away with another thread (the paint leaves it alone);
    // before the paint's first counter reading, after OnPaint, before the frame is presented
    // (also by Present()), after the paint's last reading.
    virtual bool ContextAway() const { return false; }
    virtual void BeforePaint(TPaintCycle&) {}
    virtual void AfterDraw(TPaintCycle&) {}
    virtual void BeforePresent() {}
    virtual void AfterPaint(const TPaintCycle&) {}
    // The panel's context was made current on the calling thread.
    virtual void MadeCurrent() {}

    // The teardown, before anything is released.
    virtual void Teardown() {}
};
