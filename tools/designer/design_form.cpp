#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <GL/gl.h>
#include "designer.h"
#include "design_overlay.h"
#include "panel_reports.h"
#include "example_form.h"
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "rtl/form_writer.h"
#include "vcl/design.h"
#include "vcl/forms.h"
#include "window_capture.h"

namespace {

// The property a dotted name ends at, or null when it names none (the reader then says why).
const TPropInfo* FinalProp(TObject* instance, const std::string& path) {
    for (std::size_t start = 0;;) {
        const std::size_t dot = path.find('.', start);
        const TPropInfo* prop = instance->ClassType()->FindProp(path.substr(start, dot - start).c_str());
        if (!prop || dot == std::string::npos) return prop;
        if (prop->Type->Kind != TTypeKind::Class || !prop->Access.GetObj) return nullptr;
        instance = prop->Access.GetObj(instance);
        if (!instance) return nullptr;
        start = dot + 1;
    }
}

std::string NameOf(const TComponent* component) {
    return component->Name().IsEmpty() ? std::string(component->ClassName()) : component->Name().ToUtf8();
}

// A placed component is named after the kind of control its class ends in, as designers do:
// TOpenGLWrelPanel gives Panel1, Panel2, ...; TForm gives Form1.
std::string DefaultNameBase(const char* className) {
    std::string name = className[0] == 'T' ? className + 1 : className;
    for (std::size_t i = name.size(); i-- > 1;)
        if (std::isupper(static_cast<unsigned char>(name[i])) && std::islower(static_cast<unsigned char>(name[i - 1])))
            return name.substr(i);
    return name;
}

} // namespace

TDesignForm::TDesignForm() : FForm(new TForm(nullptr)) {
    FForm->SetDesigning(true);
    FForm->SetName("Form1");
    FForm->SetBounds(0, 0, 400, 300);
}

TDesignForm::TDesignForm(const std::string& path) : FForm(new TForm(nullptr)) {
    FForm->SetDesigning(true);
    try {
        FForm->LoadFromFile(String(path));
    } catch (const Exception& e) { throw Exception(String(path) + String(": ") + e.Message()); }
}

TDesignForm::~TDesignForm() = default;

TComponent* TDesignForm::Place(TClass cls, const std::string& name) {
    std::string chosen = name;
    if (chosen.empty()) {
        const std::string base = DefaultNameBase(cls->Name);
        for (int n = 1; chosen.empty(); ++n)
            if (!FForm->FindComponent(String(base + std::to_string(n)))) chosen = base + std::to_string(n);
    }
    TComponent* component = CreateDesignComponent(cls, FForm.get(), FForm.get());
    try {
        component->SetName(String(chosen));
    } catch (const Exception& e) {
        throw Exception(String("cannot name the ") + String(cls->Name) + String(" '") + String(chosen) + String("': ") +
                        e.Message());
    }
    return component;
}

void TDesignForm::Set(TComponent* component, const std::string& setting) {
    const std::size_t eq = setting.find('=');
    if (eq == std::string::npos) throw Exception(String("setting '") + String(setting) + String("' has no '='"));
    const std::string name = setting.substr(0, eq), value = setting.substr(eq + 1);
    std::string text = setting;
    const TPropInfo* prop = FinalProp(component, name);
    if (prop && prop->Type->Kind == TTypeKind::String && (value.empty() || (value[0] != '\'' && value[0] != '#')))
        text = name + "=" + StringValueText(String(value));
    try {
        ReadPropertyFromText(text, component, FForm.get());
    } catch (const Exception& e) {
        throw Exception(String("setting '") + String(setting) + String("' of ") + String(NameOf(component)) +
                        String(": ") + e.Message());
    }
}

void TDesignForm::Set(const std::string& setting) {
    const std::size_t dot = setting.find('.'), eq = setting.find('=');
    if (dot == std::string::npos || (eq != std::string::npos && eq < dot))
        throw Exception(String("setting '") + String(setting) + String("' names no component (Component.Prop=Value)"));
    const String name(setting.substr(0, dot));
    TComponent* component = SameText(name, FForm->Name()) ? FForm.get() : FForm->FindComponent(name);
    if (!component)
        throw Exception(String("no component '") + name + String("' on form '") + FForm->Name() + String("'"));
    Set(component, setting.substr(dot + 1));
}

void TDesignForm::Save(const std::string& path) const {
    const std::string text = WriteComponentToText(FForm.get());
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary);
    out << text;
    if (!out.flush()) throw Exception(String("cannot write the form file ") + String(path));
}

void TDesignForm::Show(const std::string& screenshot, bool drawReports, std::ostream& out) {
    std::optional<TPanelReportRequest> request;
    if (drawReports) request.emplace(*FForm);
    FForm->Show();
    SettleForCapture(FForm.get());
    out << NameOf(FForm.get()) << ": " << FForm->ClassName() << ", client " << FForm->ClientWidth() << "x"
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
        DrawDesignOverlay(FForm.get(), nullptr);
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
