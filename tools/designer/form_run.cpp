// A form at run time, as an application loads it, with the designer's preview scene in its panels.
#include <algorithm>
#include <memory>
#include "designer.h"
#include "panel_reports.h"
#include "preview_scene.h"
#include "preview_summary.h"
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "vcl/file_bytes.h"
#include "vcl/forms.h"
#include "vcl/win32_error.h"
#include "tools/capture/window_capture.h"

namespace {

// A 32-bit process whose address space runs out meets the driver's failure, not a report: the
// driver then makes a context that the first wglMakeCurrent ends the process with, or hangs in,
// and nothing the process can read sees it coming. So a 32-bit run makes contexts for so many
// panels only (about 600 to 700 of the preview's were held here, with a large address space), and
// each further panel's OnPreInit refuses its window, which the application is told of.
class TContextBound {
public:
    static constexpr std::size_t kMostPanels32 = 500;

    // Binds the published OnPreInit of every control that has one, in a 32-bit process only.
    explicit TContextBound(TForm& form) : FFormer(Application->OnException) {
        if (sizeof(void*) != 4) return;
        for (int i = 0; i < form.ComponentCount(); ++i) {
            TComponent* c = form.Components(i);
            const TPropInfo* onPreInit = c->ClassType()->FindProp("OnPreInit");
            if (onPreInit && onPreInit->Type->Kind == TTypeKind::Method)
                onPreInit->Access.SetMethod(c, TNotifyEvent::Bind<&TContextBound::PreInit>(this).ToMethod());
        }
        Application->OnException = TExceptionEvent::Bind<&TContextBound::Failed>(this);
    }
    ~TContextBound() { Application->OnException = FFormer; }
    TContextBound(const TContextBound&) = delete;
    TContextBound& operator=(const TContextBound&) = delete;

    // One line for each window refused, or that failed otherwise while it was made.
    const std::vector<std::string>& Reports() const { return FReports; }

private:
    void PreInit(TObject* sender) {
        // A panel made again has given its former context back first.
        if (std::find(FAllowed.begin(), FAllowed.end(), sender) != FAllowed.end()) return;
        if (FAllowed.size() == kMostPanels32)
            throw Exception(String(("no window and no OpenGL context: a 32-bit run makes them for the first " +
                                    std::to_string(kMostPanels32) + " panels only")
                                       .c_str()));
        FAllowed.push_back(sender);
    }
    void Failed(TObject* sender, const Exception& e) {
        auto* c = dynamic_cast<TComponent*>(sender);
        FReports.push_back((c ? NameOf(c) : std::string("the form")) + ": " + e.Message().ToUtf8());
    }
    TExceptionEvent FFormer;
    std::vector<TObject*> FAllowed;
    std::vector<std::string> FReports;
};

// The application's form: freed before the packages are unloaded, on every path.
struct TRunningForm {
    TForm* Form = nullptr;
    ~TRunningForm() { delete Form; }
};

} // namespace

void RunForm(const std::string& path, int frames, const std::string& screenshot, std::ostream& out) {
    Application->Initialize();
    TRunningForm running;
    Application->CreateForm(running.Form);
    TForm& form = *running.Form;
    std::vector<TUnboundHandler> unbound;
    try {
        ReadComponentFromText(ReadFileBytes(String(path), "form file"), &form, &unbound);
    } catch (const Exception& e) { throw Exception(String(path) + String(": ") + e.Message()); }

    // Every control with a published OnPaint draws the preview; only a panel has a context for it.
    std::vector<std::unique_ptr<TPreviewScene>> scenes;
    const TPanelReportRequest request(form);
    const TContextBound bound(form);
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(form.Components(i));
        const TPropInfo* onPaint = control ? control->ClassType()->FindProp("OnPaint") : nullptr;
        if (!onPaint || onPaint->Type->Kind != TTypeKind::Method) continue;
        scenes.push_back(std::make_unique<TPreviewScene>(control));
        scenes.back()->BindOnPaint();
    }

    out << NameOf(&form) << ": " << form.ClassName() << " at run time, from " << path << "\n";
    for (const TUnboundHandler& h : unbound)
        out << "  not called: " << h.Component << "." << h.Event << " = " << h.Handler << " (line " << h.Line
            << "): the designer holds none of the application's code\n";

    form.Show();
    for (const std::string& report : bound.Reports()) out << "  " << report << "\n";
    for (const TPanelReport& report : request.Reports())
        for (const auto& scene : scenes)
            if (scene->Panel() == report.Control) scene->SetSummary(PreviewSummary(report));
    if (frames == 0) {
        // Until the user closes the form; the application frees it then.
        running.Form = nullptr;
        Application->Run();
        return;
    }
    SettleForCapture(&form);
    // The frames counted are those of the run, not the paints of the form's showing.
    std::vector<int> shown;
    for (const auto& scene : scenes) shown.push_back(scene->Frames());
    for (int frame = 0; frame < frames; ++frame) {
        const bool last = frame == frames - 1;
        for (const auto& scene : scenes) {
            if (!scene->Panel()->HandleAllocated()) continue; // refused its window
            if (last && !screenshot.empty()) scene->GrabNextFrame();
            RedrawWindow(scene->Panel()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        Application->ProcessMessages();
    }
    for (std::size_t i = 0; i < scenes.size(); ++i)
        out << "  " << NameOf(scenes[i]->Panel()) << ": " << scenes[i]->Frames() - shown[i]
            << " frame(s) of the designer's preview\n";
    if (!screenshot.empty()) {
        std::vector<TPixelOverlay> overlays;
        for (const auto& scene : scenes) {
            if (scene->Grabbed().Empty()) continue;
            POINT origin{0, 0};
            if (!ClientToScreen(scene->Panel()->Handle(), &origin)) throw Win32Error("ClientToScreen");
            overlays.push_back(TPixelOverlay{origin, scene->Grabbed()});
        }
        SaveWindowAsPng(form.Handle(), screenshot, overlays);
        out << "screenshot: " << screenshot << "\n";
    }
}
