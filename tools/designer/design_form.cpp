// A form in design mode: loading, editing through the properties' setters, saving in the file's
// own layout.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include "designer.h"
#include "rtl/event_binding.h"
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "rtl/form_writer.h"
#include "vcl/design.h"
#include "vcl/file_bytes.h"
#include "vcl/forms.h"

namespace {

// A placed component is named after the kind of control its class ends in, as designers do:
// TOpenGLWrelPanel gives Panel1, Panel2, ...; TForm gives Form1.
std::string DefaultNameBase(const char* className) {
    // TOpenGLWrelPanel loses its T, then the scan from the end stops at the P after a small l and
    // gives "Panel". TForm has no such place after the T, so all of "Form" is kept.
    std::string name = className[0] == 'T' ? className + 1 : className;
    for (std::size_t i = name.size(); i-- > 1;)
        if (std::isupper(static_cast<unsigned char>(name[i])) && std::islower(static_cast<unsigned char>(name[i - 1])))
            return name.substr(i);
    return name;
}

bool IsIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    // The test for 128 and up is needed because isalnum follows the locale and may accept letters
    // outside ASCII.
    for (const char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') || static_cast<unsigned char>(c) >= 128)
            return false;
    return true;
}

// Position and size the layout decides for an aligned control.
bool IsLayoutProperty(const TPropInfo& prop) {
    for (const char* name : {"Left", "Top", "Width", "Height"})
        if (SameText(prop.Name, name)) return true;
    return false;
}

// Every component of the form that sits, at any depth, inside the control: deepest first.
void CollectContained(TForm& form, TComponent* parent, std::vector<TComponent*>& out) {
    // The recursion comes before the push, so contents precede their container and Remove deletes
    // each component while its container still exists. Nothing is deleted during the walk, which
    // keeps the indexes valid.
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent* c = form.Components(i);
        if (c->GetParentComponent() != parent) continue;
        CollectContained(form, c, out);
        out.push_back(c);
    }
}

} // namespace

std::string NameOf(const TComponent* component) {
    // An unnamed component gives its class name, which suits a message but does not identify it
    // among others.
    return component->Name().IsEmpty() ? ClassNameOf(component) : component->Name().ToUtf8();
}

std::string ClassNameOf(const TComponent* component) {
    // The class name stored with the component goes before that of the C++ object standing in for
    // it.
    const std::string& stored = component->StoredClassName();
    return stored.empty() ? component->ClassName() : stored;
}

std::filesystem::path FilePath(const std::string& path) {
    // Goes through UTF-16 because on Windows a path made from a narrow string is read in the ANSI
    // code page, which would garble other letters.
    const std::u16string wide = String(path).Data();
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}

TDesignForm::TDesignForm() : FForm(new TForm(nullptr)) {
    FForm->SetDesigning(true);
    FForm->SetName("Form1");
    FForm->SetBounds(0, 0, 400, 300);
}

TDesignForm::TDesignForm(const std::string& path) : FForm(new TForm(nullptr)) {
    // Set before the text is loaded, so that the load already runs in design mode.
    FForm->SetDesigning(true);
    try {
        const std::string text = ReadFileBytes(String(path), "form file");
        // The file's own layout is remembered here for Save to write the text back in.
        FLayout = FormTextLayout(text);
        FForm->LoadFromText(text);
    } catch (const Exception& e) { throw Exception(String(path) + String(": ") + e.Message()); }
}

TDesignForm::~TDesignForm() = default;

TComponent* TDesignForm::Named(const String& name) const {
    // The form is not one of its own components, so FindComponent alone would miss it.
    return SameText(name, FForm->Name()) ? FForm.get() : FForm->FindComponent(name);
}

TComponent* TDesignForm::Find(const std::string& name) const {
    const String wanted(name);
    TComponent* component = Named(wanted);
    if (!component)
        throw Exception(String("no component '") + wanted + String("' on form '") + FForm->Name() + String("'"));
    return component;
}

// The component being renamed may already hold the name, so a change of capitals alone passes. For
// a new component renamed is null, and any holder is a conflict.
void TDesignForm::CheckName(const std::string& name, const TComponent* renamed) const {
    if (!IsIdentifier(name))
        throw Exception(String("'") + String(name) +
                        String("' is not a valid name: a letter or '_', then letters, digits or '_' (ASCII)"));
    const String wanted(name);
    const TComponent* holder = Named(wanted);
    if (holder && holder != renamed)
        throw Exception(String("the name '") + wanted + String("' is taken by ") + String(holder->ClassName()) +
                        String(" ") + holder->Name());
}

// The names in taken are promised but not yet on the form, as during a paste. With Panel1 on the
// form and Panel2 in taken, the result is Panel3. Capitals make no difference.
std::string TDesignForm::FreeName(const std::string& className, const std::vector<std::string>& taken) const {
    const std::string base = DefaultNameBase(className.c_str());
    for (int n = 1;; ++n) {
        const std::string name = base + std::to_string(n);
        const auto same = [&](const std::string& t) { return SameText(String(t), String(name)); };
        if (!Named(String(name)) && std::none_of(taken.begin(), taken.end(), same)) return name;
    }
}

TComponent* TDesignForm::Place(TClass cls, const std::string& name) {
    const std::string chosen = name.empty() ? FreeName(cls->Name) : name;
    try {
        // Checked before anything is created, so a bad name leaves the form untouched.
        CheckName(chosen, nullptr);
    } catch (const Exception& e) {
        throw Exception(String("cannot name the ") + String(cls->Name) + String(": ") + e.Message());
    }
    TComponent* component = CreateDesignComponent(cls, FForm.get(), FForm.get());
    try {
        component->SetName(String(chosen));
    } catch (const Exception& e) {
        // The component is already on the form here, so it is deleted rather than left there
        // without its name.
        delete component;
        throw Exception(String("cannot name the ") + String(cls->Name) + String(" '") + String(chosen) + String("': ") +
                        e.Message());
    }
    return component;
}

void TDesignForm::Rename(TComponent* component, const std::string& name) {
    try {
        CheckName(name, component);
        component->SetName(String(name));
    } catch (const Exception& e) {
        throw Exception(String("cannot rename ") + String(NameOf(component)) + String(": ") + e.Message());
    }
}

void TDesignForm::Remove(TComponent* component) {
    if (component == FForm.get()) throw Exception(String("the form itself cannot be removed"));
    std::vector<TComponent*> contained;
    CollectContained(*FForm, component, contained);
    // The component itself comes last, after everything inside it.
    contained.push_back(component);
    for (TComponent* c : contained) {
        // The remembered settings hold plain pointers to their component; one left behind would
        // make Save's check read a deleted object.
        FLayoutSettings.erase(std::remove_if(FLayoutSettings.begin(), FLayoutSettings.end(),
                                             [c](const TLayoutSetting& l) { return l.Component == c; }),
                              FLayoutSettings.end());
        delete c;
    }
}

void TDesignForm::Bind(TComponent* component, const std::string& event, const std::string& handler) {
    try {
        // This is the form binding's function, taking the TForm, not the designer's one of the
        // same name, which calls Set and so comes back here.
        BindEvent(FForm.get(), component, event, handler);
    } catch (const Exception& e) {
        throw Exception(String("binding '") + String(event) + String("' of ") + String(NameOf(component)) +
                        String(": ") + e.Message());
    }
}

// Sends a setting where it belongs: Name to Rename, an event to Bind, anything else through the
// form reader. A number set for the component's own Left, Top, Width or Height is also remembered,
// because the layout may overrule it at once or later.
void TDesignForm::Set(TComponent* component, const std::string& stored) {
    const std::string setting = ShownSetting(component, stored);
    const std::size_t eq = setting.find('=');
    if (eq == std::string::npos) throw Exception(String("setting '") + String(setting) + String("' has no '='"));
    // Splits at the first '=', so the value may contain more of them.
    const std::string name = setting.substr(0, eq), value = setting.substr(eq + 1);
    if (SameText(name.c_str(), "Name")) return Rename(component, value);
    const auto [instance, prop] = FindPropPath(component, name);
    if (prop && prop->Type->Kind == TTypeKind::Method) return Bind(component, name, value);
    std::string text = setting;
    // Bare text is turned into a form string; a value starting with a quote or # is taken to be
    // one already. An empty value counts as bare, so a string can be cleared.
    if (prop && prop->Type->Kind == TTypeKind::String && (value.empty() || (value[0] != '\'' && value[0] != '#')))
        text = name + "=" + StringValueText(String(value));
    // A character property holds a number (cDepthBits): it may be given as one.
    if (prop && prop->Type->Kind == TTypeKind::Char && !value.empty() &&
        value.find_first_not_of("0123456789") == std::string::npos)
        text = name + "=#" + value;
    const auto fail = [&](const String& reason) {
        return Exception(String("setting '") + String(setting) + String("' of ") + String(NameOf(component)) +
                         String(": ") + reason);
    };
    try {
        ReadPropertyFromText(text, component, FForm.get());
    } catch (const Exception& e) { throw fail(e.Message()); }
    std::int64_t requested = 0;
    const bool number = std::from_chars(value.data(), value.data() + value.size(), requested).ec == std::errc();
    // The instance test leaves out nested properties: Font.Height ends in a watched name but
    // belongs to the font, not to the control's place.
    if (!prop || instance != component || !IsLayoutProperty(*prop) || prop->Type->Kind != TTypeKind::Integer || !number)
        return;
    const auto same = [&](const TLayoutSetting& l) { return l.Component == component && l.Prop == prop; };
    // Only the latest value of each property is kept: after Left=10 and Left=20, a remembered 10
    // would make every save fail.
    FLayoutSettings.erase(std::remove_if(FLayoutSettings.begin(), FLayoutSettings.end(), same), FLayoutSettings.end());
    FLayoutSettings.push_back({component, prop, requested, setting});
    try {
        // Checked at once, so that the refusal reaches the one who made the setting; Save checks
        // again for what later settings changed.
        CheckLayout(FLayoutSettings.back());
    } catch (...) {
        // Refused now: nothing of it is kept for the saving to refuse again.
        FLayoutSettings.pop_back();
        throw;
    }
}

// Read back: an aligned control's position and size are the layout's, whatever was set.
void TDesignForm::CheckLayout(const TLayoutSetting& layout) const {
    // For a control aligned alTop across a width of 400, Width=200 reads back as 400. The message
    // then names the 400 held and advises setting Align=alNone first.
    const std::int64_t held = layout.Prop->Access.GetOrd(layout.Component);
    if (held == layout.Value) return;
    // A class without an Align property gives an empty text, and the message leaves the advice
    // out.
    const TPropInfo* align = layout.Component->ClassType()->FindProp("Align");
    const std::string alignText = align ? OrdinalValueText(*align->Type, align->Access.GetOrd(layout.Component)) : "";
    throw Exception(
        String("setting '" + layout.Setting + "' of " + NameOf(layout.Component) + ": the form's layout keeps " +
               layout.Prop->Name + " at " + std::to_string(held) +
               (alignText.empty() || alignText == "alNone" ? std::string()
                                                           : " (Align = " + alignText + "; set Align=alNone first)") +
               ", so nothing was saved"));
}

void TDesignForm::Set(const std::string& setting) {
    const std::size_t dot = setting.find('.'), eq = setting.find('=');
    // A dot after the '=' belongs to the value: "Caption=a.b" names no component, while
    // "Panel1.Caption=a.b" splits at its first dot.
    if (dot == std::string::npos || (eq != std::string::npos && eq < dot))
        throw Exception(String("setting '") + String(setting) + String("' names no component (Component.Prop=Value)"));
    Set(Find(setting.substr(0, dot)), setting.substr(dot + 1));
}

// All remembered settings are checked before the file is touched, so a refusal leaves the one on
// disk as it was.
void TDesignForm::Save(const std::string& path) const {
    // A later setting (Align) may have taken over a position set before it.
    for (const TLayoutSetting& layout : FLayoutSettings) CheckLayout(layout);
    WriteFileBytes(String(path), LaidOut(Text(), FLayout), "form file");
}
