// The context reports of the OpenGL panels on a form in design mode.
#pragma once
#include <ostream>
#include <string>
#include <vector>
#include "tools/capture/window_capture.h"

class TForm;
class TWinControl;

struct TPanelReport {
    TWinControl* Control;
    std::string Text;
    // The creation reached a current context, with a renderer to name.
    bool ContextMade = false;
    bool Software = false;
    // The form asked for MultiSample and this machine's creation switched it off.
    bool MultiSampleSwitchedOff = false;
    unsigned MultiSampleSettings = 0;
};

// Made before the form's windows exist; Reports() reads the reports after they were created.
class TPanelReportRequest {
public:
    explicit TPanelReportRequest(TForm& form);
    // One for each component whose window answered with a report, in the form's order.
    std::vector<TPanelReport> Reports() const;

private:
    TForm& FForm;
    std::vector<bool> FMultiSampleAsLoaded;
};

// The report's lines under the component's name, then the warnings.
void PrintPanelReport(const TPanelReport& report, std::ostream& out);
// The report drawn over the panel's client area, for a screenshot.
TPixelOverlay ReportOverlay(const TPanelReport& report);
