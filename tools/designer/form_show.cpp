// Showing a form in design mode: what it shows, and its panels' context reports.
#include <optional>
#include <GL/gl.h>
#include "designer.h"
#include "design_overlay.h"
#include "panel_reports.h"
#include "vcl/forms.h"
#include "tools/capture/window_capture.h"

void TDesignForm::Show(const std::string& screenshot, bool drawReports, std::ostream& out) {
    std::optional<TPanelReportRequest> request;
    if (drawReports) request.emplace(*FForm);
    FForm->Show();
    SettleForCapture(FForm.get());
    out << NameOf(FForm.get()) << ": " << ClassNameOf(FForm.get()) << ", client " << FForm->ClientWidth() << "x"
        << FForm->ClientHeight() << ", designing\n";
    for (int i = 0; i < FForm->ComponentCount(); ++i) {
        TComponent* component = FForm->Components(i);
        out << "  " << NameOf(component) << ": " << component->ClassName();
        if (auto* control = dynamic_cast<TControl*>(component))
            out << " at " << control->Left() << "," << control->Top() << " size " << control->Width() << "x"
                << control->Height();
        if (auto* windowed = dynamic_cast<TWinControl*>(component))
            out << (windowed->HandleAllocated() ? ", window shown" : ", no window");
        out << "\n";
    }
    // A panel's window creation leaves its rendering context current, in design mode too.
    out << "OpenGL context current: " << (wglGetCurrentContext() ? "yes" : "no") << "\n";
    if (!screenshot.empty()) {
        // What the design window draws over the form: each control's outline, name and class.
        DrawDesignOverlay(FForm.get(), {});
        std::vector<TPixelOverlay> overlays;
        if (request)
            for (const TPanelReport& report : request->Reports()) overlays.push_back(ReportOverlay(report));
        SaveWindowAsPng(FForm->Handle(), screenshot, overlays);
        out << "screenshot: " << screenshot << "\n";
    }
}

std::size_t TDesignForm::Info(std::ostream& out) {
    const TPanelReportRequest request(*FForm);
    FForm->Show();
    SettleForCapture(FForm.get());
    const std::vector<TPanelReport> reports = request.Reports();
    for (const TPanelReport& report : reports) PrintPanelReport(report, out);
    return reports.size();
}
