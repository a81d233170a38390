// The diagnostics of the design window: the selected panel's context report, as `designer info`
// prints it, from the reports the panels were asked for before their windows were made.
#include "design_window.h"
#include <sstream>
#include "panel_reports.h"
#include "rtl/form_text_layout.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

void TDesignWindow::RefreshDiagnostics() {
    std::ostringstream out;
    TComponent* primary = FSelection.Primary();
    auto* control = dynamic_cast<TWinControl*>(primary);
    if (control && control != &Form()) {
        // Asked again when components came or went: the new ones are asked too.
        if (!FReports || FReportsAsked != Form().ComponentCount()) AskReports();
        for (const TPanelReport& report : FReports->Reports())
            if (report.Control == control) PrintPanelReport(report, out);
    }
    if (out.str().empty())
        out << (primary ? NameOf(primary) : std::string("nothing")) << " selected: no context report to show\n";
    // A multi-line edit breaks its lines at CR LF only.
    FParts.Diagnostics->SetText(String(LaidOut(out.str(), TFormTextLayout{false, "\r\n"})));
}

void TDesignWindow::AskReports() {
    FReports = std::make_unique<TPanelReportRequest>(Form());
    FReportsAsked = Form().ComponentCount();
}
