// The context reports of the OpenGL panels on a form in design mode.
#pragma once
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>
#include "panel/api/context_report.h"
#include "tools/capture/window_capture.h"

class TForm;
class TWinControl;

struct TPanelReport {
    TWinControl* Control;
    std::string Text;
    // The creation reached a current context, with a renderer to name.
    bool ContextMade = false;
    bool Software = false;
    std::string Renderer{};
    // The report's one line: what was obtained and how many requests were not met as asked.
    std::string Summary{};
    // The form asked for MultiSample and this machine's creation switched it off.
    bool MultiSampleSwitchedOff = false;
    int MultiSampleSettings = 0;
    // Each attribute asked and obtained, indexed by TOpenGLAttribute.
    std::array<TOpenGLAttributeOutcome, kOpenGLAttributeCount> Attributes{};
};

// Made before the form's windows exist; Reports() reads the reports after they were created.
class TPanelReportRequest {
public:
    explicit TPanelReportRequest(TForm& form);
    // One for each component whose window answered with a report, in the form's order.
    std::vector<TPanelReport> Reports() const;
    // The report of the control's window, if it answers with one.
    std::optional<TPanelReport> ReportOf(TWinControl& control) const;

private:
    TForm& FForm;
};

// The report's lines under the component's name, then the warnings.
void PrintPanelReport(const TPanelReport& report, std::ostream& out);
// The report drawn over the panel's client area, for a screenshot.
TPixelOverlay ReportOverlay(const TPanelReport& report);
