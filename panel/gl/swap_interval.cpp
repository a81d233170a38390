#include <string>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/extensions.h"
#include "panel/gl/wgl_functions.h"

void TOpenGLWrelPanel::SetSwapInterval(int interval) {
    Extensions().SwapInterval.Asked = interval;
    if (FRC && MakeCurrent()) ApplySwapInterval();
}

std::optional<int> TOpenGLWrelPanel::SwapInterval() const {
    return FExtensions ? FExtensions->Report.SwapInterval : std::nullopt;
}

// With the panel's context current.
void TOpenGLWrelPanel::ApplySwapInterval() {
    TPanelExtensions& x = *FExtensions;
    if (!x.SwapInterval.Asked) return;
    TOpenGLContextReport& report = x.Report;
    const int asked = *x.SwapInterval.Asked;
    report.SwapIntervalAsked = asked;
    const auto set = WglFunction<PFNWGLSWAPINTERVALEXTPROC>("wglSwapIntervalEXT");
    const auto get = WglFunction<PFNWGLGETSWAPINTERVALEXTPROC>("wglGetSwapIntervalEXT");
    if (!set) {
        AddFallbackStep("no wglSwapIntervalEXT: the driver's swap interval stays");
    } else {
        int value = asked;
        if (asked < 0 && !WglHasExtension(FDC, "WGL_EXT_swap_control_tear")) {
            value = -asked;
            AddFallbackStep("no WGL_EXT_swap_control_tear: swap interval " + std::to_string(asked) + " became " +
                            std::to_string(value));
        }
        if (!set(value)) ReportSystemError("wglSwapIntervalEXT:");
    }
    report.SwapInterval = get ? std::optional<int>(get()) : std::nullopt;
}
