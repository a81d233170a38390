// The panel's features beyond its published properties: every registered step, in order, and the
// named points that run them. Every panel has one, made with the panel.
#pragma once
#include <exception>
#include <memory>
#include <vector>
#include "panel/gl/feature_step.h"
#include "panel/gl/context_functions.h"

class TOpenGLWrelPanel;

// A DPI figure and the window it was told for; another window (after a re-creation) asks the system.
struct TToldDpi {
    HWND Window = nullptr;
    UINT Dpi = 0;
};

class TPanelFeatures {
public:
    // Registers every feature's step (panel/gl/panel_features.cpp).
    explicit TPanelFeatures(TOpenGLWrelPanel& panel);
    TPanelFeatures(const TPanelFeatures&) = delete;
    TPanelFeatures& operator=(const TPanelFeatures&) = delete;

    // The registered step of that type, for the panel's members of its feature.
    template <class Step> Step& Get() {
        for (const auto& step : FSteps)
            if (auto* found = dynamic_cast<Step*>(step.get())) return *found;
        return Missing<Step>();
    }

    bool Requested() const;
    void Prepare(TCreationPlan& plan);
    void BeforeFormat(TCreationPlan& plan);
    bool ContextMade(TCreationPlan& plan);
    void ContextCurrent(TCreationPlan& plan);
    void Reached(TCreationPlan& plan, TOpenGLCreationStage stage);
    void BeforeInit();
    bool ContextAway() const;
    void BeforePaint(TPaintCycle& cycle);
    void AfterDraw(TPaintCycle& cycle);
    void BeforePresent();
    void AfterPaint(const TPaintCycle& cycle);
    void MadeCurrent();
    void Teardown();

    // The driver functions of the panel's current context (each creation starts the table anew).
    TContextFunctions Functions;
    // The figure the last WM_DPICHANGED told for the panel's window.
    TToldDpi Dpi;

private:
    // A step asked for and not registered is a fault of the build.
    template <class Step> [[noreturn]] static Step& Missing() { std::terminate(); }
    std::vector<std::unique_ptr<TFeatureStep>> FSteps;
};
