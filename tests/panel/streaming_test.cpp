// A panel written to a form in the text form format and read back.
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include "panel_access.h"
#include "rtl/form_reader.h"
#include "rtl/form_writer.h"
#include "vcl/forms.h"
#undef RegisterClass // the system header's window-class macro, not the class registry
#include "rtl/class_registry.h"

namespace {

using P = TOpenGLWrelPanel;

// A form holding one panel named Panel1.
struct TPanelForm {
    TPanelForm() : form(new TForm(nullptr)) {
        // The reader finds a component's class by the name in the text, so the class has to be
        // registered before anything is read. This runs for every form made, so twice in a test
        // with a source and a target.
        RegisterClass(&P::StaticClass);
        form->SetName("Form1");
    }
    ~TPanelForm() { delete form; }
    P* AddPanel() {
        // The form owns the panel and deletes it, so callers must not. As its parent too, the form
        // has the panel's block written inside its own.
        auto* panel = new P(form);
        panel->SetName("Panel1");
        panel->SetParent(form);
        return panel;
    }
    // Null when the form has no Panel1, as in a target before it is read. The cast does not check
    // the type.
    P* Panel() const { return static_cast<P*>(form->FindComponent("Panel1")); }
    TForm* form;
};

// The names of the own properties the panel's block stores, a font counted once under its own name.
std::set<std::string> StoredOwnProperties(const std::string& text) {
    // The class's own 27 follow the 13 inherited properties it publishes again.
    std::set<std::string> own;
    // Picks entries 13 to 39 of the property table by position. Adding, removing or moving a
    // published property means changing these numbers.
    for (std::size_t i = 13; i < 13 + 27; ++i) own.insert(P::StaticClass.Props[i].Name);
    std::set<std::string> stored;
    // Starts at the panel's block, so lines of the form above it are not counted.
    std::istringstream lines(text.substr(text.find("object Panel1")));
    for (std::string line; std::getline(lines, line);) {
        // The name runs from the first non-blank to the next space or dot, so "Font3D_Type.Style =
        // [fsBold]" gives Font3D_Type. A line without either after its first word, such as a
        // closing "end", is skipped.
        const std::size_t start = line.find_first_not_of(' ');
        const std::size_t end = line.find_first_of(" .", start);
        if (start == std::string::npos || end == std::string::npos) continue;
        const std::string name = line.substr(start, end - start);
        if (own.count(name)) stored.insert(name);
    }
    return stored;
}

// Matches a whole line at the indentation of a component inside the form. The line break at the
// end matters: "Font3D_MaxDeviation = 0" must not match a line ending in 0.5.
bool HasLine(const std::string& text, const std::string& line) {
    return text.find("\n    " + line + "\n") != std::string::npos;
}

// The returned panel belongs to the target form, so it is valid only as long as that form.
P* ReadBack(const std::string& text, TPanelForm& into) {
    ReadComponentFromText(text, into.form);
    return into.Panel();
}

void ExpectSameFont(TFont* read, TFont* written) {
    EXPECT_EQ(read->Name(), written->Name());
    EXPECT_EQ(read->Style(), written->Style());
    EXPECT_EQ(read->Height(), written->Height());
    EXPECT_EQ(read->Charset(), written->Charset());
}

} // namespace

// The declared defaults are what the writer compares with, not the constructor's values. Where the
// two differ, as for these five, even an untouched panel writes the property.
TEST(PanelStreaming, NewPanelStoresOnlyWhatDiffersFromTheDeclaredDefaults) {
    TPanelForm source;
    source.AddPanel();
    const std::string text = WriteComponentToText(source.form);
    EXPECT_EQ(StoredOwnProperties(text), (std::set<std::string>{"PFDFlags", "Font3D_Type", "Font3D_MaxDeviation",
                                                                "Font3D_Extrustion", "Font2D_Type"}))
        << text;
    EXPECT_TRUE(HasLine(text, "PFDFlags = [f_PFD_DRAW_TO_WINDOW, f_PFD_SUPPORT_OPENGL, f_PFD_DOUBLEBUFFER, "
                              "f_PFD_SUPPORT_COMPOSITION]"))
        << text;
    EXPECT_TRUE(HasLine(text, "Font3D_Type.Style = [fsBold]")) << text;
    EXPECT_TRUE(HasLine(text, "Font2D_Type.Name = 'Arial'")) << text;

    TPanelForm target;
    P* read = ReadBack(text, target);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->PFDFlags().Bits(), P::kConstructedPFDFlags);
    // cAccBits is not among the stored names, so this 8 comes from the constructor of the panel
    // that was read.
    EXPECT_EQ(read->cAccBits(), 8);
    ExpectSameFont(read->Font3D_Type(), source.Panel()->Font3D_Type());
}

// Gives the properties new values, so that one lost in writing or reading shows up as the
// constructor's value in the comparison.
TEST(PanelStreaming, ChangedPanelReadsBackEveryProperty) {
    TPanelForm source;
    P* panel = source.AddPanel();
    panel->SetPixelType(P::f_PFD_TYPE_COLORINDEX);
    panel->SetPFDFlags(P::TPFDFlagSet::FromBits(0x0A0D)); // GDI support, stereo, swap layers
    panel->SetcColorBits(16);
    panel->SetcDepthBits(24);
    panel->SetcAccBits(0);
    panel->SetMultiSample(true);
    panel->SetMultiSampleSettings(8);
    panel->SetGLSwapBuffers(P::Manual);
    panel->SetPixelsPerInch(120);
    panel->SetPrintScale(P::pglNone);
    panel->SetFont3D_Enabled(true);
    panel->SetFont3D_FirstGylph(48);
    panel->SetFont3D_NumGylph(10);
    panel->SetFont3D_MaxDeviation(0.5f);
    panel->SetFont3D_Extrustion(0.25f);
    panel->SetFont3D_Format(P::f_WGL_FONT_LINES);
    panel->SetFont2D_Enabled(true);
    panel->SetFont2D_FirstGylph(65);
    panel->SetFont2D_NumGylph(26);
    panel->SetFps_Enabled(true);
    panel->SetBorder(true);
    panel->SetToolWindow(true);
    panel->SetAllowResize(true);
    panel->SetAllowMoving(true);
    TFont plain;
    plain.SetName("Courier New");
    plain.SetHeight(-12);
    // The constructed 3D font is bold. The empty style has to be written out as [], or the panel
    // read back would stay bold.
    plain.SetStyle(TFontStyles());
    panel->SetFont3D_Type(&plain);
    const std::string text = WriteComponentToText(source.form);
    // The property is written as a character code, so zero appears as #0 and not as 0.
    EXPECT_TRUE(HasLine(text, "cAccBits = #0")) << text;
    EXPECT_TRUE(HasLine(text, "Font3D_Type.Style = []")) << text;
    EXPECT_EQ(text.find("Version"), std::string::npos);

    TPanelForm target;
    P* read = ReadBack(text, target);
    ASSERT_NE(read, nullptr);
    // Goes through the whole table, inherited properties included, so a property published later
    // is compared without a change here. The kind of its type decides which getter is valid.
    for (std::size_t i = 0; i < P::StaticClass.PropCount; ++i) {
        const TPropInfo& prop = P::StaticClass.Props[i];
        switch (prop.Type->Kind) {
        // Compared exactly: 0.5 and 0.25 have exact binary forms, so the trip through text must
        // not change them.
        case TTypeKind::Float: EXPECT_EQ(prop.Access.GetFloat(read), prop.Access.GetFloat(panel)) << prop.Name; break;
        case TTypeKind::String: EXPECT_EQ(prop.Access.GetStr(read), prop.Access.GetStr(panel)) << prop.Name; break;
        // Event handlers are not compared.
        case TTypeKind::Method: break;
        case TTypeKind::Class:
            // Fonts are compared by content, since each panel has its own object. Other object
            // properties are passed over.
            if (prop.Type == &TypeInfo_TFont)
                ExpectSameFont(static_cast<TFont*>(prop.Access.GetObj(read)),
                               static_cast<TFont*>(prop.Access.GetObj(panel)));
            break;
        default: EXPECT_EQ(prop.Access.GetOrd(read), prop.Access.GetOrd(panel)) << prop.Name; break;
        }
    }
    EXPECT_FALSE(read->Font3D_Type()->Style().Contains(fsBold));
    // The companion fields are not in the text. They are right only if reading goes through the
    // setters, which derive them.
    EXPECT_EQ(TOpenGLWrelPanelAccess::PFDPixelType(*read), PFD_TYPE_COLORINDEX);
    EXPECT_EQ(TOpenGLWrelPanelAccess::Font3DWglFormat(*read), WGL_FONT_LINES);
}

// The constructor's floats are not declared defaults: 0 differs from them and must be stored.
TEST(PanelStreaming, FloatsSetToZeroReadBackAsZero) {
    TPanelForm source;
    P* panel = source.AddPanel();
    panel->SetFont3D_MaxDeviation(0);
    panel->SetFont3D_Extrustion(0);
    const std::string text = WriteComponentToText(source.form);
    EXPECT_TRUE(HasLine(text, "Font3D_MaxDeviation = 0")) << text;
    EXPECT_TRUE(HasLine(text, "Font3D_Extrustion = 0")) << text;

    TPanelForm target;
    P* read = ReadBack(text, target);
    ASSERT_NE(read, nullptr);
    // If the zeros had been left out of the text, the constructor's values would still be here.
    EXPECT_EQ(read->Font3D_MaxDeviation(), 0.0f);
    EXPECT_EQ(read->Font3D_Extrustion(), 0.0f);
}

// Stored sets load through the setter, against the constructed set.
TEST(PanelStreaming, StoredFlagsLoadThroughTheRule) {
    struct Case {
        const char* stored;
        std::uint16_t loaded;
    };
    // The panel being read starts with double buffering and without GDI support. The first set has
    // neither, so GDI support (0x0004) is added to 0x0001 and gives 0x0005. The second has both,
    // so double buffering is dropped and 0x0004 is left.
    const Case cases[] = {
        {"[f_PFD_DRAW_TO_WINDOW]", 0x0005},
        {"[f_PFD_SUPPORT_GDI, f_PFD_DOUBLEBUFFER]", 0x0004},
    };
    TPanelForm source;
    source.AddPanel();
    const std::string text = WriteComponentToText(source.form);
    const std::string storedLine = "PFDFlags = [f_PFD_DRAW_TO_WINDOW, f_PFD_SUPPORT_OPENGL, f_PFD_DOUBLEBUFFER, "
                                   "f_PFD_SUPPORT_COMPOSITION]";
    // The replacement below needs the line's position; if it were not found, replace would throw.
    ASSERT_NE(text.find(storedLine), std::string::npos);
    for (const Case& c : cases) {
        std::string edited = text;
        edited.replace(edited.find(storedLine), storedLine.size(), std::string("PFDFlags = ") + c.stored);
        // A new form for each case, so the stored set meets the constructed flags and not those
        // left by the case before.
        TPanelForm target;
        EXPECT_EQ(ReadBack(edited, target)->PFDFlags().Bits(), c.loaded) << c.stored;
    }
}
