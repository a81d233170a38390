/*
 * Runs designer.exe as a child process, one command a run, and checks its exit code, what it
 * printed and the form file it left. Commands pass their work on through that file: new writes it,
 * set edits it, show and info read it, and the tests here share one path for it, so they cannot
 * run side by side in one folder. Some expected values are taken from the code itself, by loading
 * the package or asking the design window's palette page within the test. The info test also
 * depends on the machine: it expects the llvmpipe renderer and a display with 4 samples but not
 * 16.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "design_window.h"
#include "png_image.h"
#include "program_run.h"
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"
#include "vcl/packages.h"

namespace {

// The listing's rows with each run of padding reduced to one space.
std::vector<std::string> Rows(const std::string& listing) {
    std::vector<std::string> rows;
    std::istringstream lines(listing);
    std::string line;
    std::getline(lines, line); // the title
    std::getline(lines, line); // the column heads
    while (std::getline(lines, line)) {
        std::string row;
        // Starts after the two-space indent. Of a run of spaces the last one is kept: in "a   b"
        // the first two are followed by a space and dropped, the third by b. At the line's last
        // character i + 1 reads the terminating null, which std::string allows.
        for (std::size_t i = 2; i < line.size(); ++i)
            if (line[i] != ' ' || (line[i + 1] != ' ' && row.back() != ' ')) row += line[i];
        rows.push_back(row);
    }
    return rows;
}

const std::string kForm = BinFolder() + "designer_test_form.txt";

// The whole output is compared, so a second page or a further class in the package fails here.
TEST(Designer, PaletteOfThePackageHasOnePageWithThePanel) {
    TProgramRun run = Designer({"palette", BinFolder() + "OpenGLWrel.bpl"});
    EXPECT_EQ(run.ExitCode, 0u) << run.Err;
    EXPECT_EQ(run.Out, "OpenGL\n  TOpenGLWrelPanel\n");
}

TEST(Designer, PropertiesListTheBaseClassesThenThePanelsInDeclarationOrder) {
    TProgramRun run = Designer({"properties", "TOpenGLWrelPanel"});
    ASSERT_EQ(run.ExitCode, 0u) << run.Err;
    const std::vector<std::string> rows = Rows(run.Out);

    // The panel's own table, from the package itself.
    HMODULE package = LoadPackage(String::FromAnsi(BinFolder() + "OpenGLWrel.bpl"));
    // Found by name once the package is loaded. The class and its property table belong to the
    // package, so the names are copied into strings before it is unloaded, and panel must not be
    // used after that.
    TClass panel = GetClass("TOpenGLWrelPanel");
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> declared;
    for (std::size_t i = 0; i < panel->PropCount; ++i) declared.push_back(panel->Props[i].Name);
    UnloadPackage(package);
    // A property added to the panel changes this number; the comparison of the two lists below
    // follows by itself.
    EXPECT_EQ(declared.size(), 62u);

    std::vector<std::string> listed;
    // The row count stands for "no row of the panel seen yet".
    std::size_t firstOwn = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The space after the class name keeps a longer name with the same beginning from
        // matching. A base class's row passes while firstOwn is still the row count, and fails
        // once a row of the panel came before it.
        if (rows[i].rfind("TOpenGLWrelPanel ", 0) != 0) {
            EXPECT_LT(i, firstOwn) << "a base class's row after the panel's: " << rows[i];
            continue;
        }
        if (firstOwn == rows.size()) firstOwn = i;
        // The prefix with its space is 17 characters long. In "TOpenGLWrelPanel Caption
        // UnicodeString ..." the next space is at 24, so 7 characters are taken: Caption.
        listed.push_back(rows[i].substr(17, rows[i].find(' ', 17) - 17));
    }
    // Zero would mean that the listing starts with the panel's own rows and shows no base class
    // before them. A listing without any row of the panel passes here but fails the comparison
    // that follows.
    EXPECT_GT(firstOwn, 0u);
    EXPECT_EQ(listed, declared);

    const char* expected[] = {
        "TComponent Name UnicodeString none no",
        "TControl Anchors TAnchors [akLeft, akTop] yes",
        "TOpenGLWrelPanel Caption UnicodeString none by rule",
        "TOpenGLWrelPanel PixelType TPFDPixelTypes f_PFD_TYPE_RGBA yes",
        // What a new panel has, not the declared empty set.
        "TOpenGLWrelPanel PFDFlags TPFDFlagSet [f_PFD_DRAW_TO_WINDOW, f_PFD_SUPPORT_OPENGL, f_PFD_DOUBLEBUFFER, "
        "f_PFD_SUPPORT_COMPOSITION] yes",
        "TOpenGLWrelPanel cAccBits AnsiChar #8 yes",
        "TOpenGLWrelPanel MultiSampleSettings Cardinal 4 yes",
        "TOpenGLWrelPanel GLSwapBuffers TOpenGLSwapBuffers Auto yes",
        "TOpenGLWrelPanel Font3D_Extrustion Single none yes",
        "TOpenGLWrelPanel OnError TGetStrProc none yes",
    };
    // Whole rows are compared, after Rows has taken out the padding, so a change of column width
    // alone does not break them.
    for (const char* row : expected) EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
}

// The same file passes through new, set, show and finally the application, so each step reads what
// the designer wrote before it.
TEST(Designer, AFormItMakesRoundTripsThroughShowAndAnApplication) {
    TProgramRun made =
        Designer({"new", kForm, "--place", "TOpenGLWrelPanel", "--set", "cAccBits=#0", "--set",
                  "PixelType=f_PFD_TYPE_COLORINDEX", "--set", "PFDFlags=[f_PFD_DRAW_TO_WINDOW, f_PFD_SUPPORT_OPENGL]",
                  "--set", "Font3D_Type.Name=Tahoma"});
    ASSERT_EQ(made.ExitCode, 0u) << made.Err;
    const std::string text = ReadWholeFile(kForm);
    // The leading spaces are part of the check: two for an object on the form, four for a property
    // of the panel. The file is read as bytes, so a match also proves that lines end in a bare
    // line feed.
    for (const char* line : {"object Form1: TForm\n", "  object Panel1: TOpenGLWrelPanel\n", "    cAccBits = #0\n",
                             "    PixelType = f_PFD_TYPE_COLORINDEX\n",
                             // Without double buffering the setter adds GDI support.
                             "    PFDFlags = [f_PFD_DRAW_TO_WINDOW, f_PFD_SUPPORT_GDI, f_PFD_SUPPORT_OPENGL]\n",
                             "    Font3D_Type.Name = 'Tahoma'\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // This display has no colour-index format: a drawable format for the application.
    TProgramRun edited = Designer({"set", kForm, "Panel1.PixelType=f_PFD_TYPE_RGBA",
                                   "Panel1.PFDFlags=[f_PFD_DRAW_TO_WINDOW, f_PFD_SUPPORT_OPENGL, "
                                   "f_PFD_DOUBLEBUFFER]",
                                   "Panel1.Align=alClient"});
    ASSERT_EQ(edited.ExitCode, 0u) << edited.Err;
    EXPECT_NE(ReadWholeFile(kForm).find("    Align = alClient\n"), std::string::npos);

    TProgramRun shown = Designer({"show", kForm});
    EXPECT_EQ(shown.ExitCode, 0u) << shown.Err;
    // alClient makes the panel fill the form's client area, hence the corner 0,0 and the full
    // 392x273, though no size was set.
    EXPECT_NE(shown.Out.find("  Panel1: TOpenGLWrelPanel at 0,0 size 392x273, window shown\n"), std::string::npos)
        << shown.Out;
    EXPECT_NE(shown.Out.find("OpenGL context current: yes\n"), std::string::npos) << shown.Out;

    TProgramRun application = RunProgram("runtime_package.exe", {kForm});
    EXPECT_EQ(application.ExitCode, 0u) << application.Out << application.Err;
    DeleteFileA(kForm.c_str());
}

TEST(Designer, HelpPrintsTheUsage) {
    TProgramRun run = Designer({"--help"});
    EXPECT_EQ(run.ExitCode, 0u) << run.Err;
    // rfind from position 0 can match at the start alone, so the usage must be the first thing
    // printed.
    EXPECT_EQ(run.Out.rfind("usage: designer palette PACKAGE...\n", 0), 0u) << run.Out;
    EXPECT_EQ(run.Err, "");
}

TEST(Designer, NewPlacesEachClassOfTheDesignWindowsStandardPage) {
    // The classes come from the design window itself, so one added to its standard page is tested
    // without an edit here.
    for (TClass cls : TDesignWindow::StandardPage().Classes) {
        SCOPED_TRACE(cls->Name);
        // Each turn writes over the form of the turn before, hence --force.
        TProgramRun made = Designer({"new", kForm, "--force", "--place", cls->Name, "--name", "Placed"});
        EXPECT_EQ(made.ExitCode, 0u) << made.Err;
        EXPECT_NE(ReadWholeFile(kForm).find(std::string("  object Placed: ") + cls->Name + "\n"), std::string::npos);
    }
    DeleteFileA(kForm.c_str());
}

// Each case must give its exit code and message and leave the saved form as it was, byte for byte.
TEST(Designer, BadInputsAreNamedAndChangeNothing) {
    ASSERT_EQ(Designer({"new", kForm, "--place", "TOpenGLWrelPanel", "--name", "GL"}).ExitCode, 0u);
    const std::string saved = ReadWholeFile(kForm);
    const std::string broken = BinFolder() + "designer_test_broken.txt";
    std::ofstream(broken) << "object Form1: TForm\n  Left = 0\n  object P: TNope\n  end\nend\n";
    const std::string panelless = BinFolder() + "designer_test_panelless.txt";
    std::ofstream(panelless) << "object Form1: TForm\n  Left = 0\nend\n";
    struct Case {
        std::vector<std::string> args;
        // 1 when the command was understood but its work failed, 2 when the command, its options
        // or its operands are wrong. A setting without '=' counts as the former.
        unsigned exitCode;
        // Looked for anywhere in the error output, so a case may leave out the folder before a
        // file name or the system's text after the message. Columns count within the setting,
        // without the component's name: in PixelType=foo the value starts at 11.
        std::string message;
    } cases[] = {
        {{"palette", BinFolder() + "nope.bpl"}, 1, "nope.bpl: cannot load the package: "},
        {{"properties", "TNope"}, 1, "designer: unknown class 'TNope'\n"},
        {{"new", kForm, "--force", "--place", "TNope"},
         1,
         "designer: class 'TNope' is on no palette page of the loaded packages\n"},
        {{"set", kForm, "Panel9.Left=1"}, 1, "designer: no component 'Panel9' on form 'Form1'\n"},
        {{"set", kForm, "GL.Left=1", "GL.Nope=1"},
         1,
         "designer: setting 'Nope=1' of GL: Line 1, column 1: unknown property 'Nope' of TOpenGLWrelPanel\n"},
        {{"set", kForm, "GL.PixelType=foo"},
         1,
         "designer: setting 'PixelType=foo' of GL: Line 1, column 11: unknown value 'foo' for 'PixelType' of "
         "TOpenGLWrelPanel (TPFDPixelTypes)\n"},
        {{"set", kForm, "GL.Left"}, 1, "designer: setting 'Left' has no '='\n"},
        {{"show", broken}, 1, broken + ": Line 3, column 13: unknown class 'TNope'\n"},
        {{"info", BinFolder() + "nope.txt"}, 1, "nope.txt: Cannot open form file "},
        {{"info", panelless}, 1, "designer: " + panelless + ": no OpenGL panel on the form\n"},
        {{"info"}, 2, "designer: info needs one form file\n"},
        {{"show", kForm, "--report"}, 2, "designer: --report draws on a screenshot: give --screenshot FILE.png\n"},
        {{"frobnicate"}, 2, "designer: unknown command frobnicate\n"},
        // An option the command does not take is refused, not ignored.
        {{"show", kForm, "--frames", "3"}, 2, "designer: --frames is not an option of show\n"},
        {{"set", kForm, "--name", "Other", "GL.Left=1"}, 2, "designer: --name is not an option of set\n"},
        {{"palette", "--package", BinFolder() + "OpenGLWrel.bpl"}, 2, "designer: --package is not an option of palette\n"},
        {{"show", kForm, "--screenshot", ""}, 2, "designer: --screenshot needs a value\n"},
        {{"place", kForm, "TOpenGLWrelPanel", "--name", ""}, 2, "designer: --name needs a value\n"},
        {{"new", kForm}, 2, "designer: new needs a form file and --place CLASS\n"},
    };
    for (const Case& c : cases) {
        // The command and its last argument name the case in a failure. A bare command such as
        // info has no second argument to show.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args.back() : ""));
        TProgramRun run = Designer(c.args);
        EXPECT_EQ(run.ExitCode, c.exitCode);
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
        // This matters most for GL.Left=1 with GL.Nope=1: the first setting is good, yet it must
        // not reach the file when the second fails. Likewise new with --force must not have
        // emptied the form before it refused the class.
        EXPECT_EQ(ReadWholeFile(kForm), saved);
    }
    DeleteFileA(broken.c_str());
    DeleteFileA(panelless.c_str());
    DeleteFileA(kForm.c_str());
}

// The report's rows as info prints them, for the form the designer makes with these settings.
TProgramRun InfoOnNewForm(const std::vector<std::string>& settings) {
    std::vector<std::string> args = {"new", kForm, "--force", "--place", "TOpenGLWrelPanel"};
    // Each setting becomes two arguments, --set and the setting itself.
    for (const std::string& setting : settings) args.insert(args.end(), {"--set", setting});
    const TProgramRun made = Designer(args);
    // The failed run goes back in place of info's, so the caller's check of the exit code prints
    // the error of new.
    if (made.ExitCode != 0) return made;
    TProgramRun info = Designer({"info", kForm});
    DeleteFileA(kForm.c_str());
    return info;
}

} // namespace

TEST(Designer, InfoPrintsEachPanelsReportAndWarnsOfWhatThisMachineChanged) {
    // Searched for as plain text, as noContext is, while accumulationLacking is a regular
    // expression with two possible reasons. Keep the kinds apart: in a pattern, parentheses would
    // group instead of matching themselves.
    const std::string multiSampleOff =
        "  warning: no format here has 16 samples, so MultiSample was switched off: saving the form would store "
        "MultiSample = False\n";
    // The panel's default asks for 8 accumulation bits, which the chosen format lacks, for the
    // reason the device has; a found multisampled format lacks them by the search's own values.
    const std::string accumulationLacking =
        "\n    accumulation 8 -> 0: (no format on this device offers it|the system traded it for another attribute)\n";
    const std::string noContext =
        "\n  warning: no OpenGL context could be made here: at run time on this machine the panel draws nothing\n";
    struct Case {
        std::vector<std::string> settings;
        std::vector<std::string> patterns; // each found in the output
        // Both flags are compared with what the output holds, so a line must be missing where its
        // flag is false and not merely present where it is true. contextMade decides the context,
        // renderer and debug lines and the choice between two warnings.
        bool contextMade, multiSampleSwitchedOff;
    } cases[] = {
        {{}, {"^Panel1: TOpenGLWrelPanel\n  Format \\d+ \\(descriptor\\): ", accumulationLacking}, true, false},
        {{"MultiSample=True", "MultiSampleSettings=4"},
         {", samples 4,", "\n    accumulation 8 -> 0: the multisample path fixes it\n"},
         true,
         false},
        // This display offers 4 samples, and nothing with 16: the search fails for real.
        {{"MultiSample=True", "MultiSampleSettings=16"},
         {accumulationLacking,
          "\n    samples 16 -> 0: the multisample search found no format and switched MultiSample off\n"},
         true,
         true},
        // Nor has it any colour-index format.
        {{"PixelType=f_PFD_TYPE_COLORINDEX"}, {"\n  Context: none current\n"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.empty() ? "the default panel" : c.settings.back());
        const TProgramRun info = InfoOnNewForm(c.settings);
        // Ends the whole test, not just this case: without a report the checks below would say
        // nothing.
        ASSERT_EQ(info.ExitCode, 0u) << info.Err;
        for (const std::string& pattern : c.patterns)
            EXPECT_TRUE(std::regex_search(info.Out, std::regex(pattern))) << pattern << "\n" << info.Out;
        // [^\n]* keeps the match on one line, so the version and the call that made the context
        // must stand together.
        EXPECT_EQ(std::regex_search(info.Out, std::regex("\n  Context \\d\\.\\d[^\n]* by wglCreateContext\n")),
                  c.contextMade)
            << info.Out;
        EXPECT_EQ(info.Out.find("\n  Renderer llvmpipe (") != std::string::npos, c.contextMade) << info.Out;
        // The driver's debug messages since the creation, counted (a panel in design mode draws nothing).
        EXPECT_EQ(info.Out.find("\n  Debug output: 0 messages (0 high, 0 medium, 0 low, 0 notifications)\n") !=
                      std::string::npos,
                  c.contextMade)
            << info.Out;
        EXPECT_EQ(info.Out.find("\n  warning: software renderer llvmpipe (") != std::string::npos, c.contextMade)
            << info.Out;
        EXPECT_EQ(info.Out.find(noContext) != std::string::npos, !c.contextMade) << info.Out;
        // Asking for 4 samples must not warn although MultiSample is on; asking for 16 must,
        // because the search then switched it off.
        EXPECT_EQ(info.Out.find(multiSampleOff) != std::string::npos, c.multiSampleSwitchedOff) << info.Out;
    }
}

// The same form is drawn twice, and --report is the one difference between the runs, so colours
// found in the second picture alone come from the report.
TEST(Designer, ShowDrawsTheReportOverThePanelOnlyWhenAsked) {
    ASSERT_EQ(Designer({"new", kForm, "--place", "TOpenGLWrelPanel", "--set", "Align=alClient"}).ExitCode, 0u);
    const std::string plain = BinFolder() + "designer_test_plain.png",
                      reported = BinFolder() + "designer_test_report.png";
    ASSERT_EQ(Designer({"show", kForm, "--screenshot", plain}).ExitCode, 0u);
    const TProgramRun shown = Designer({"show", kForm, "--screenshot", reported, "--report"});
    ASSERT_EQ(shown.ExitCode, 0u) << shown.Err;
    const std::vector<std::uint32_t> before = ReadPng(plain).Pixels, after = ReadPng(reported).Pixels;
    // An empty picture would pass the check for no report colours below without showing anything.
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.size(), after.size());
    const auto count = [](const std::vector<std::uint32_t>& pixels, auto&& test) {
        return std::count_if(pixels.begin(), pixels.end(), test);
    };
    // The report's dark ground fills most of the panel's 392 x 273 pixels, and its light text
    // many more than a few.
    const auto ground = [](std::uint32_t p) { return p == 0x182030; };
    const auto text = [](std::uint32_t p) { return p == 0xECF0F4; };
    // Counts cannot be negative, so a sum of 0 means that neither colour occurs.
    EXPECT_EQ(count(before, ground) + count(before, text), 0);
    // More than 53508 of the 107016 pixels.
    EXPECT_GT(count(after, ground), 392 * 273 / 2);
    EXPECT_GT(count(after, text), 800);
    DeleteFileA(plain.c_str());
    DeleteFileA(reported.c_str());
    DeleteFileA(kForm.c_str());
}
