/*
 * Formats summaries and ratios for standard output and names the environment they were measured
 * in.
 */
#include "figure_lines.h"
#include <windows.h>
#include <cstdio>

void PrintSide(const char* what, const TSummary& s, double unit, const char* unitName) {
    std::printf("    %-34s %9.1f %s  (%.1f-%.1f)\n", what, s.Median * unit, unitName, s.Low * unit, s.High * unit);
}

void PrintRatio(const char* what, const std::vector<double>& a, const std::vector<double>& b) {
    const TSummary r = Summarise(Ratios(a, b));
    // Divides the two lowest times even when they come from different rounds: with a = {2, 4} and
    // b = {4, 2} the ratios are 0.5 and 2, while this gives 2 / 2 = 1.
    const double fastest = Summarise(a).Low / Summarise(b).Low;
    std::printf("    %-34s %9.3f     (%.3f-%.3f over %zu rounds; fastest rounds %.3f)\n", what, r.Median, r.Low, r.High,
                a.size(), fastest);
}

const char* WineVersion() {
    using TVersion = const char*(CDECL*)();
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // Wine's ntdll exports this function and Windows' does not, so a null pointer selects the
    // fallback text.
    auto version =
        ntdll ? reinterpret_cast<TVersion>(reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "wine_get_version")))
              : nullptr;
    return version ? version() : "none (Windows)";
}

const char* TargetName() {
#if defined(__x86_64__)
    return "x86_64";
#else
    return "i686";
#endif
}
