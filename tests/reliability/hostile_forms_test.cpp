// Malformed and hostile form texts aimed at the panel: each is refused with an EReadError naming
// the line and column of the fault, or loads cleanly and the panel says what it could not build;
// either way nothing is left held or half-made.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <memory>
#include <string>
#include "tools/instrument/handle_ledger.h"
#include "panel/Topenglwrelpanel.h"
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "swept_functions.h"
#include "vcl/forms.h"
#undef RegisterClass // the system header's window-class macro, not the class registry
#include "rtl/class_registry.h"

namespace reliability {
namespace {

// A form holding one panel; `body` is the panel's block, its lines starting on line 3.
std::string PanelForm(const std::string& body) {
    return "object Form1: TForm\n  object Panel1: TOpenGLWrelPanel\n" + body + "  end\nend\n";
}

std::string Replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

// Objects nested `depth` deep inside the panel.
std::string Nested(int depth) {
    std::string body;
    for (int i = 1; i <= depth; ++i) body += "object P" + std::to_string(i) + ": TOpenGLWrelPanel\n";
    return body;
}

// One text and its expected outcome; an empty readError is what marks a text that must load, and
// report counts just for those.
struct HostileForm {
    const char* what;
    std::string text;
    // The start of the EReadError's message; empty for a text that loads.
    std::string readError;
    // For a text that loads: the start of the panel's first report, or empty for none.
    std::string report = {};
};

// Keeps the panel's reports in the order they arrive, since the test compares the first one.
class ReportCollector {
public:
    void Error(const String& message) { reports.push_back(message.ToUtf8()); }
    std::vector<std::string> reports;
};

TEST(HostileForms, AreRefusedWithThePlaceOrLoadWithAReport) {
    // The reader has to find the class by the name in the text, so it is registered before any
    // form is read.
    RegisterClass(&TOpenGLWrelPanel::StaticClass);
    const std::string glyphs = "    Font3D_Enabled = True\n    Font3D_NumGylph = 2147483647\n";
    const HostileForm forms[] = {
        {"unknown enumeration value", PanelForm("    PixelType = f_PFD_TYPE_HOLOGRAM\n"),
         "Line 3, column 17: unknown value 'f_PFD_TYPE_HOLOGRAM'"},
        {"unknown set element", PanelForm("    PFDFlags = [f_PFD_DRAW_TO_WINDOW, f_PFD_WARP]\n"),
         "Line 3, column 39: unknown set element 'f_PFD_WARP'"},
        {"number for a set element", PanelForm("    PFDFlags = [7]\n"), "Line 3, column 17: expected a set element"},
        {"byte out of range", PanelForm("    cColorBits = #256\n"),
         "Line 3, column 18: character #256 out of range 0..255"},
        {"integer past 32 bits", PanelForm("    Font2D_NumGylph = 99999999999\n"),
         "Line 3, column 23: value 99999999999 out of range -2147483648..2147483647"},
        {"float past its range", PanelForm("    Font3D_Extrustion = 1e999\n"),
         "Line 3, column 25: number 1e999 out of range"},
        {"string for a number", PanelForm("    cDepthBits = 'deep'\n"),
         "Line 3, column 18: expected a single character"},
        {"number for a boolean", PanelForm("    Font3D_Enabled = 12\n"), "Line 3, column 22: expected an identifier"},
        {"number for a font", PanelForm("    Font3D_Type = 3\n"),
         "Line 3, column 19: 'Font3D_Type' of TOpenGLWrelPanel is an object"},
        {"unknown property", PanelForm("    Shininess = 1\n"), "Line 3, column 5: unknown property 'Shininess'"},
        {"unknown handler", PanelForm("    OnPaint = PanelPaint\n"), "Line 3, column 15: unknown method 'PanelPaint'"},
        {"truncated inside a value",
         "object Form1: TForm\n  object Panel1: TOpenGLWrelPanel\n    Font3D_Type.Name = 'Ari",
         "Line 3, column 24: unterminated string"},
        {"truncated before the panel's end",
         "object Form1: TForm\n  object Panel1: TOpenGLWrelPanel\n    cAccBits = #8\n",
         "Line 4, column 1: missing 'end' of object 'Panel1'"},
        {"nested too deep", PanelForm(Nested(40)), "Line 34, column 1: objects nested deeper than 32 levels"},
        {"CR-only text, fault on line 4", Replaced(PanelForm("    cAccBits = #16\n    cStencil = 8\n"), '\n', '\r'),
         "Line 4, column 5: unknown property 'cStencil'"},
        {"a 3D glyph count of 2^31-1", PanelForm(glyphs), "", "Font3D_FirstGylph = 32, Font3D_NumGylph = 2147483647: "},
        {"a 2D glyph range below 0",
         PanelForm("    Font2D_Enabled = True\n    Font2D_FirstGylph = -2147483648\n    Font2D_NumGylph = 2\n"), "",
         "Font2D_FirstGylph = -2147483648, Font2D_NumGylph = 2: "},
        {"a font name of 64 KiB",
         PanelForm("    Font2D_Enabled = True\n    Font2D_Type.Name = '" + std::string(65536, 'A') + "'\n"), "", ""},
        {"no samples asked for", PanelForm("    MultiSample = True\n    MultiSampleSettings = 4294967295\n"), "", ""},
    };
    int refused = 0, loaded = 0;
    for (const HostileForm& form : forms) {
        SCOPED_TRACE(form.what);
        // A ledger for each form keeps one text's faults out of the next; it stands outside the
        // block because it is read after the hooks and the form are gone.
        HandleLedger ledger;
        ReportCollector collector;
        {
            // Made before the form and so destroyed after it, which lets the ledger see what the
            // panel gives back in its destructor.
            SweptHooks hooks(ledger);
            const std::unique_ptr<TForm> root(new TForm(nullptr));
            root->SetBounds(0, 0, 200, 150);
            std::string readError;
            // Catches just the reader's own refusal; an exception of another type leaves the test
            // body and fails it.
            try {
                ReadComponentFromText(form.text, root.get());
            } catch (const EReadError& e) { readError = e.Message().ToUtf8(); }
            if (!form.readError.empty()) {
                ++refused;
                // rfind with position 0 looks for a match at the very start, so this compares a
                // prefix and the rest of the message is free.
                EXPECT_EQ(readError.rfind(form.readError, 0), 0u) << readError;
                // Nothing half-read stays on the form.
                EXPECT_EQ(root->ComponentCount(), 0);
                continue;
            }
            ++loaded;
            ASSERT_EQ(readError, "");
            // The cast is unchecked and rests on the text declaring Panel1 as a TOpenGLWrelPanel,
            // which holds for each text that loads.
            auto* panel = static_cast<TOpenGLWrelPanel*>(root->FindComponent("Panel1"));
            ASSERT_NE(panel, nullptr);
            // Attached after reading, as the text sets no handler, and before Show, so that
            // reports made while the window is created are caught.
            panel->SetOnError(TGetStrProc::Bind<&ReportCollector::Error>(&collector));
            root->Show();
            // Lets the messages waiting after Show run, so that reports made while handling them
            // are collected before the check.
            Application->ProcessMessages();
            if (form.report.empty()) {
                // With no report expected, even one is a failure; the comparison prints whatever
                // came.
                EXPECT_EQ(collector.reports, std::vector<std::string>{});
            } else {
                // Stops here when nothing was reported, because front() of an empty vector is
                // undefined.
                ASSERT_FALSE(collector.reports.empty());
                EXPECT_EQ(collector.reports.front().rfind(form.report, 0), 0u) << collector.reports.front();
            }
            // Holds with or without a report: a panel that could not build its glyphs must still
            // have its device context.
            EXPECT_NE(panel->DC(), nullptr);
        }
        // By now the form and the hooks are destroyed. The deferred steps run first, then the
        // ledger must show no handle still held and no release without a take.
        ledger.RunAfterLife();
        EXPECT_EQ(ledger.Faults(), std::vector<std::string>{});
    }
    std::printf("hostile forms: %d refused naming line and column, %d loaded and shown, each report as expected\n",
                refused, loaded);
}

} // namespace
} // namespace reliability
