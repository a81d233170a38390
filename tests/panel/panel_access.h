// White-box access to the panel's private state and operations.
#pragma once
#include "panel/Topenglwrelpanel.h"

// Reading private members takes a friend declaration in the panel's class that names this struct,
// so its name and its place in the global namespace must stay as they are.
struct TOpenGLWrelPanelAccess {
    using P = TOpenGLWrelPanel;
    static std::uint8_t PFDPixelType(const P& p) { return p.FPFDPixelType; }
    static std::int32_t Font3DWglFormat(const P& p) { return p.FFont3DWglFormat; }
    static std::int64_t PerfFrequency(const P& p) { return p.FPerfFrequency; }
    // Together with a scripted counter this makes the frame rate exact: a frequency of 1000000 and
    // 16000 ticks give 62.
    static void SetPerfFrequency(P& p, std::int64_t frequency) { p.FPerfFrequency = frequency; }
    static bool ParamsCreated(const P& p) { return p.FParamsCreated; }
    static bool DoubleBufferFormat(const P& p) { return p.FDoubleBufferFormat; }
    static bool MultiSampleActive(const P& p) { return p.FMultiSampleActive; }
    static HGLRC RC(const P& p) { return p.FRC; }
    static HPALETTE Palette(const P& p) { return p.FPalette; }
    static const PIXELFORMATDESCRIPTOR& PFD(const P& p) { return p.FPFD; }
    // Writes the field without SetPFDFlags, so a set that the setter would change is stored as
    // given.
    static void StoreFlags(P& p, std::uint16_t bits) { p.FPFDFlags = P::TPFDFlagSet::FromBits(bits); }
    static PIXELFORMATDESCRIPTOR Compose(const P& p, bool probe) { return p.ComposePixelFormatDescriptor(probe); }
    static void ReportSystemError(P& p, const char* prefix) { p.ReportSystemError(prefix); }
    static void Paint(P& p) { p.Paint(); }
    static int FindMultiSampleFormat(P& p) { return p.FindMultiSampleFormat(); }
};
