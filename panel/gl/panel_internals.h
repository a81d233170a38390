// What the feature steps and the creation plan reach of the panel's private state: one narrow door
// instead of a friend per step.
#pragma once
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/multisample_probe.h"

// Only named here: Features hands out a reference, so this header compiles without the class, and
// a step that uses its members includes panel_features.h itself.
class TPanelFeatures;

struct TPanelInternals {
    using P = TOpenGLWrelPanel;
    static TPanelFeatures& Features(const P& p) { return *p.FFeatures; }
    static HWND Window(P& p) { return p.Handle(); }
    static HDC& DC(P& p) { return p.FDC; }
    static HGLRC& RC(P& p) { return p.FRC; }
    static HPALETTE& Palette(P& p) { return p.FPalette; }
    static const PIXELFORMATDESCRIPTOR& PFD(const P& p) { return p.FPFD; }
    static PIXELFORMATDESCRIPTOR Compose(const P& p, bool probe) { return p.ComposePixelFormatDescriptor(probe); }
    static int PropertySamples(const P& p) { return p.FMultiSample ? static_cast<int>(p.FMultiSampleSettings) : 0; }
    static bool MultiSampleActive(const P& p) { return p.FMultiSampleActive; }
    static std::int64_t PerfFrequency(const P& p) { return p.FPerfFrequency; }
    static bool OnWindowThread(P& p) { return p.OnWindowThread(); }
    static void DoError(P& p, const String& message) { p.DoError(message); }
    static void ReportSystemError(P& p, const char* prefix) { p.ReportSystemError(prefix); }
    // The probe's failures go where the panel's own go.
    static TProbeErrors ProbeErrors(P& p) {
        return {[&p](const char* prefix) { p.ReportSystemError(prefix); }, [&p](const String& m) { p.DoError(m); }};
    }
};
