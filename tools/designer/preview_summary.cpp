#include "preview_summary.h"
#include "panel_reports.h"

std::string PreviewSummary(const TPanelReport& report) {
    if (!report.ContextMade) return "no OpenGL context could be made here\n";
    const auto obtained = [&](TOpenGLAttribute attribute) {
        const int value = report.Attributes[static_cast<std::size_t>(attribute)].Obtained;
        return value == TOpenGLAttributeOutcome::Unknown ? std::string("?") : std::to_string(value);
    };
    return "Format: colour " + obtained(TOpenGLAttribute::Color) + ", alpha " + obtained(TOpenGLAttribute::Alpha) +
           ", depth " + obtained(TOpenGLAttribute::Depth) + ", stencil " + obtained(TOpenGLAttribute::Stencil) +
           ", samples " + obtained(TOpenGLAttribute::Samples) + "\n" + report.Summary + "\n";
}
