// The creation report: collected while any feature is asked for (or the report itself), it
// observes how far each creation went and what the steps noted. The reasons why an attribute
// differs need a walk over the device's formats; it is made when the report is first read, not at
// the creation.
#pragma once
#include <cstdint>
#include "panel/api/context_report.h"
#include "panel/gl/feature_step.h"
#include "panel/gl/context_functions.h"

class TOpenGLWrelPanel;

class TReportStep : public TFeatureStep {
public:
    explicit TReportStep(TOpenGLWrelPanel& panel) : FPanel(panel) {}

    bool Enabled = false;
    bool Requested() const override { return Enabled; }
    void Prepare(TCreationPlan& plan) override;
    void Reached(TCreationPlan& plan, TOpenGLCreationStage stage) override;
    void Teardown() override { FPending = {}; }

    // The report as collected, without its reasons.
    const TOpenGLContextReport& Collected() const { return FReport; }
    // The report with every reason that can be told (the walk happens here, once per creation).
    const TOpenGLContextReport& Read();

private:
    void Finish(TCreationPlan& plan);
    static void CollectFlags(TOpenGLContextReport& report, std::uint32_t leftOut);

    TOpenGLWrelPanel& FPanel;
    TOpenGLContextReport FReport;
    // The debug output step's count of this context's messages, copied as the report is read.
    const TOpenGLDebugOutputReport* FDebugOutput = nullptr;
    // What the reasons still need: the device context of the window (valid until the teardown),
    // whether the descriptor or the ARB query chose the format, and the ARB query itself.
    struct TPending {
        HDC DC = nullptr;
        bool ByArb = false;
        PFNWGLGETPIXELFORMATATTRIBIVARBPROC Get = nullptr;
    } FPending;
};
