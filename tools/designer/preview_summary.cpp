#include "preview_summary.h"
#include "panel_reports.h"

std::string PreviewSummary(const TPanelReport& report) {
    // Each line found after a line break: the format is the report's first line.
    const std::string text = "\n" + report.Text;
    std::string summary;
    for (const char* start : {"Format ", "Context ", "Renderer "}) {
        const std::size_t at = text.find(std::string("\n") + start);
        if (at != std::string::npos) summary += text.substr(at + 1, text.find('\n', at + 1) - at);
    }
    return report.ContextMade ? summary : summary + "no OpenGL context could be made here\n";
}
