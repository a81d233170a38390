// Editing saved forms from the command line: bindings, placing, renaming, removing, and what the
// form file keeps (any text, any file name, its own layout).
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include <windows.h>
#include "program_run.h"
#include "vcl/win32_error.h"

namespace {

// The tests that use this path share one file, so they must not run at the same time in one build
// folder. A failed ASSERT returns before the RemoveFile at a test's end and can leave the file
// behind; NewForm passes --force, so such a leftover does not stop the next test.
const std::string kForm = BinFolder() + "designer_edit_form.txt";

// A new form with one alClient panel; asserts in the caller through the exit code.
unsigned NewForm(const std::vector<std::string>& extra = {}) {
    // The extra arguments go last, after the panel's own --set, so a caller's "--set",
    // "Caption=Kept" is one more setting of the placed panel.
    std::vector<std::string> args = {"new", kForm, "--force", "--place", "TOpenGLWrelPanel", "--set", "Align=alClient"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Designer(args).ExitCode;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// args is the whole command line and must not be empty, because ExpectRefused reads its first and
// last element. message leaves out the "designer: " prefix and the closing line feed, which
// ExpectRefused adds.
struct TRefusal {
    std::vector<std::string> args;
    std::string message;
};

// Each command fails with exit 1, says the message and leaves the form as it was.
void ExpectRefused(const std::vector<TRefusal>& cases) {
    // Read once, before the loop: each case is held against the same bytes, so a change made by
    // one command also shows in the cases after it.
    const std::string saved = ReadWholeFile(kForm);
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const TProgramRun run = Designer(c.args);
        EXPECT_EQ(run.ExitCode, 1u);
        // The whole error output is compared, so an additional line or a second message fails the
        // case too.
        EXPECT_EQ(run.Err, "designer: " + c.message + "\n");
        EXPECT_EQ(ReadWholeFile(kForm), saved);
    }
}

} // namespace

TEST(DesignerEdit, EventsAreBoundByHandlerNameAndEveryEditKeepsTheBindings) {
    ASSERT_EQ(NewForm(), 0u);
    // An event can be given through set as well as through bind. The handler is stored as a bare
    // name, without the quotes a string property gets.
    TProgramRun set = Designer({"set", kForm, "Panel1.OnPaint=ScenePaint"});
    ASSERT_EQ(set.ExitCode, 0u) << set.Err;
    EXPECT_TRUE(Has(ReadWholeFile(kForm), "    OnPaint = ScenePaint\n"));

    // One command can bind several events, also on different components, and reports them in the
    // order of its arguments.
    TProgramRun bound = Designer({"bind", kForm, "Panel1.OnResize=SceneResize", "Form1.OnCreate=FormCreate"});
    ASSERT_EQ(bound.ExitCode, 0u) << bound.Err;
    EXPECT_EQ(bound.Out,
              kForm + ": Panel1.OnResize bound to SceneResize\n" + kForm + ": Form1.OnCreate bound to FormCreate\n");
    // A later edit loads the form in design mode: the names stay.
    ASSERT_EQ(Designer({"set", kForm, "Panel1.cDepthBits=#24"}).ExitCode, 0u);
    std::string text = ReadWholeFile(kForm);
    // The indent tells whose line it is: two spaces for the form's own properties, four for those
    // of a component directly on it.
    for (const char* line : {"  OnCreate = FormCreate\n", "    OnResize = SceneResize\n", "    OnPaint = ScenePaint\n",
                             "    cDepthBits = #24\n"})
        EXPECT_TRUE(Has(text, line)) << line << text;

    // Nothing after the '=' removes the binding, and its line goes from the file. SceneResize does
    // not contain "OnResize", so the search below can only hit the event's own name.
    TProgramRun unbound = Designer({"bind", kForm, "Panel1.OnResize="});
    ASSERT_EQ(unbound.ExitCode, 0u) << unbound.Err;
    EXPECT_EQ(unbound.Out, kForm + ": Panel1.OnResize unbound\n");
    EXPECT_FALSE(Has(ReadWholeFile(kForm), "OnResize"));

    // Column 11 counts in "OnPaint = 1x", with spaces around the '=': the name takes columns 1 to
    // 7, the '=' is at 9 and the value starts at 11. In the third case the first binding is good,
    // yet the unchanged file shows that one bad binding refuses the whole command.
    ExpectRefused({
        {{"bind", kForm, "Panel1.Left=Paint"}, "binding 'Left' of Panel1: 'Left' of TOpenGLWrelPanel is not an event"},
        {{"bind", kForm, "Panel1.OnPaint=1x"},
         "binding 'OnPaint' of Panel1: Line 1, column 11: expected a method name for 'OnPaint' of Panel1 "
         "(TOpenGLWrelPanel), found number 1"},
        {{"bind", kForm, "Panel1.OnPaint=Good", "Panel1.OnNope=X"},
         "binding 'OnNope' of Panel1: unknown event 'OnNope' of TOpenGLWrelPanel"},
        {{"bind", kForm, "Panel1OnPaint"}, "binding 'Panel1OnPaint' is not Component.Event=Handler"},
    });
    RemoveFile(kForm);
}

// A form of an application's own class (the demo's TDemoForm, which the designer lacks) is edited
// in design mode as a form standing in for that class, and keeps its class and its bindings.
TEST(DesignerEdit, AnApplicationsOwnFormIsEditedAndKeepsItsClass) {
    WriteWholeFile(kForm, "object DemoForm: TDemoForm\n"
                          "  OnCreate = FormCreate\n"
                          "  object Scene: TOpenGLWrelPanel\n"
                          "    Align = alClient\n"
                          "    OnPaint = ScenePaint\n"
                          "  end\n"
                          "end\n");
    // The value is given as 24 here and as #24 in the test above; both are saved as "#24".
    const TProgramRun set = Designer({"set", kForm, "Scene.cDepthBits=24"});
    ASSERT_EQ(set.ExitCode, 0u) << set.Err;
    const std::string text = ReadWholeFile(kForm);
    // rfind with position 0 can only match at the very start, so this checks that the class line
    // is still the first text in the file.
    EXPECT_EQ(text.rfind("object DemoForm: TDemoForm\n", 0), 0u) << text;
    for (const char* line : {"  OnCreate = FormCreate\n", "    OnPaint = ScenePaint\n", "    cDepthBits = #24\n"})
        EXPECT_TRUE(Has(text, line)) << line << " in\n" << text;
    const TProgramRun show = Designer({"show", kForm});
    EXPECT_EQ(show.Out.rfind("DemoForm: TDemoForm, client ", 0), 0u) << show.Out << show.Err;
    RemoveFile(kForm);
}

// Names are compared without regard to case: 'scene' collides with Scene, and 'overlay' finds
// Overlay. The form's own name counts as taken too.
TEST(DesignerEdit, ComponentsArePlacedRenamedAndRemovedUnderUniqueIdentifiers) {
    ASSERT_EQ(NewForm(), 0u);
    // No --name is given, so the designer picks one: Panel1 is in use and the new panel becomes
    // Panel2.
    TProgramRun placed = Designer({"place", kForm, "TOpenGLWrelPanel", "--set", "Left=8", "--set", "Width=50"});
    ASSERT_EQ(placed.ExitCode, 0u) << placed.Err;
    EXPECT_EQ(placed.Out, kForm + ": Panel2 (TOpenGLWrelPanel) placed\n");
    TProgramRun renamed = Designer({"rename", kForm, "Panel1", "Scene"});
    ASSERT_EQ(renamed.ExitCode, 0u) << renamed.Err;
    EXPECT_EQ(renamed.Out, kForm + ": Panel1 renamed Scene\n");
    // Setting the Name property renames as the rename command does, and the refusals below show it
    // checks for taken names in the same way.
    ASSERT_EQ(Designer({"set", kForm, "Panel2.Name=Overlay"}).ExitCode, 0u);
    std::string text = ReadWholeFile(kForm);
    EXPECT_TRUE(Has(text, "  object Scene: TOpenGLWrelPanel\n")) << text;
    EXPECT_TRUE(Has(text, "  object Overlay: TOpenGLWrelPanel\n    Left = 8\n    Top = 0\n    Width = 50\n")) << text;

    // By now the form holds Form1, Scene and Overlay, which the collisions below rely on. The
    // bytes C3 A8 are one accented letter in UTF-8; the name is refused for it, and the message
    // gives it back unchanged.
    ExpectRefused({
        {{"place", kForm, "TOpenGLWrelPanel", "--name", "scene"},
         "cannot name the TOpenGLWrelPanel: the name 'scene' is taken by TOpenGLWrelPanel Scene"},
        {{"place", kForm, "TOpenGLWrelPanel", "--name", "Form1"},
         "cannot name the TOpenGLWrelPanel: the name 'Form1' is taken by TForm Form1"},
        {{"place", kForm, "TOpenGLWrelPanel", "--name", "2D"},
         "cannot name the TOpenGLWrelPanel: '2D' is not a valid name: a letter or '_', then letters, digits or '_' "
         "(ASCII)"},
        {{"rename", kForm, "Scene", "Overlay"},
         "cannot rename Scene: the name 'Overlay' is taken by TOpenGLWrelPanel Overlay"},
        {{"rename", kForm, "Scene", "Sc\xC3\xA8ne"},
         "cannot rename Scene: 'Sc\xC3\xA8ne' is not a valid name: a letter or '_', then letters, digits or '_' "
         "(ASCII)"},
        {{"set", kForm, "Scene.Name=Form1"}, "cannot rename Scene: the name 'Form1' is taken by TForm Form1"},
        {{"remove", kForm, "Form1"}, "the form itself cannot be removed"},
        {{"remove", kForm, "Panel7"}, "no component 'Panel7' on form 'Form1'"},
    });

    // The name is typed in lower case, but the report uses the spelling stored in the form.
    TProgramRun removed = Designer({"remove", kForm, "overlay"});
    ASSERT_EQ(removed.ExitCode, 0u) << removed.Err;
    EXPECT_EQ(removed.Out, kForm + ": Overlay (TOpenGLWrelPanel) removed\n");
    EXPECT_FALSE(Has(ReadWholeFile(kForm), "Overlay"));
    RemoveFile(kForm);
}

TEST(DesignerEdit, NewKeepsAnExistingFormUnlessForcedAndNamesItsPanelApartFromTheForm) {
    // The caption makes this form differ from a plain new one, so a replacement by the refused
    // command below would show in the file.
    ASSERT_EQ(NewForm({"--set", "Caption=Kept"}), 0u);
    ExpectRefused({
        {{"new", kForm, "--place", "TOpenGLWrelPanel"}, kForm + " exists: give --force to replace it"},
    });
    // The file has to go first: otherwise the next command, which has no --force, could fail
    // because the form exists and not because of the name.
    RemoveFile(kForm);
    TProgramRun named = Designer({"new", kForm, "--place", "TOpenGLWrelPanel", "--name", "Form1"});
    EXPECT_EQ(named.ExitCode, 1u);
    EXPECT_EQ(named.Err, "designer: cannot name the TOpenGLWrelPanel: the name 'Form1' is taken by TForm Form1\n");
    // The name is refused before anything is written, so a failed new leaves no file.
    EXPECT_FALSE(FileExists(kForm));
    // Without --force, new succeeds where there is no file. This form sets no Align, so the
    // alClient line found after NewForm proves that --force really replaced it.
    ASSERT_EQ(Designer({"new", kForm, "--place", "TOpenGLWrelPanel"}).ExitCode, 0u);
    ASSERT_EQ(NewForm(), 0u);
    EXPECT_TRUE(Has(ReadWholeFile(kForm), "    Align = alClient\n"));
    RemoveFile(kForm);
}

TEST(DesignerEdit, APositionTheLayoutDecidesIsRefusedWithTheReason) {
    ASSERT_EQ(NewForm(), 0u);
    // A position is judged after all settings of the command have been applied, not one by one. In
    // the second case the valid Caption is dropped along with the refused Width; in the third,
    // Top=9 would hold under alNone, but the final alBottom overrules it.
    ExpectRefused({
        {{"set", kForm, "Panel1.Left=7"},
         "setting 'Left=7' of Panel1: the form's layout keeps Left at 0 (Align = alClient; set Align=alNone first), "
         "so nothing was saved"},
        {{"set", kForm, "Panel1.Caption=x", "Panel1.Width=20"},
         "setting 'Width=20' of Panel1: the form's layout keeps Width at 392 (Align = alClient; set Align=alNone "
         "first), so nothing was saved"},
        // Taken over by a later setting of the same command.
        {{"set", kForm, "Panel1.Align=alNone", "Panel1.Top=9", "Panel1.Align=alBottom"},
         "setting 'Top=9' of Panel1: the form's layout keeps Top at 0 (Align = alBottom; set Align=alNone first), "
         "so nothing was saved"},
    });
    // With Align=alNone in the same command the layout no longer holds the panel at 0, so Left=7
    // stays and is saved.
    TProgramRun freed = Designer({"set", kForm, "Panel1.Align=alNone", "Panel1.Left=7"});
    ASSERT_EQ(freed.ExitCode, 0u) << freed.Err;
    EXPECT_TRUE(Has(ReadWholeFile(kForm), "    Left = 7\n"));
    RemoveFile(kForm);
}

TEST(DesignerEdit, AnyCaptionAndAnyFileNameRoundTrip) {
    // U+00E9, U+2713 and U+65E5 in a caption; the file's name outside any ANSI code page.
    const std::string caption = "D\xC3\xA9sign\xC3\xA9 \xE2\x9C\x93 \xE6\x97\xA5";
    const std::string file = BinFolder() + "designer_f\xC3\xB4rm_\xE2\x9C\x93.txt";
    // The --set of new applies to the placed panel, so the form's caption needs the separate set
    // command that follows.
    TProgramRun made = Designer({"new", file, "--place", "TOpenGLWrelPanel", "--set", "Caption=" + caption});
    ASSERT_EQ(made.ExitCode, 0u) << made.Err;
    ASSERT_EQ(Designer({"set", file, "Form1.Caption=" + caption}).ExitCode, 0u);
    const std::string text = ReadWholeFile(file);
    // Characters outside ASCII are saved as decimal codes between quoted pieces: U+00E9 is #233,
    // U+2713 is #10003 and U+65E5 is #26085. The file therefore stays plain ASCII here.
    EXPECT_TRUE(Has(text, "  Caption = 'D'#233'sign'#233' '#10003' '#26085\n")) << text;
    EXPECT_TRUE(Has(text, "    Caption = 'D'#233'sign'#233' '#10003' '#26085\n")) << text;
    // A quoted UTF-8 value reads as the same text.
    ASSERT_EQ(Designer({"set", file, "Panel1.Caption='" + caption + "'"}).ExitCode, 0u);
    // The whole file is compared, so the quotes must be read as delimiters and not become part of
    // the caption.
    EXPECT_EQ(ReadWholeFile(file), text);
    // An application opens the same file.
    const TProgramRun application = RunProgram("runtime_package.exe", {file});
    EXPECT_EQ(application.ExitCode, 0u) << application.Err;
    EXPECT_EQ(application.Out.rfind("form " + file + ": Form1 (TForm)", 0), 0u) << application.Out;
    RemoveFile(file);
}

TEST(DesignerEdit, AFormKeepsItsByteOrderMarkAndLineEnds) {
    const std::string crlf = "\xEF\xBB\xBF"
                             "object Form1: TForm\r\n  Caption = 'Old'\r\n  object Panel1: TOpenGLWrelPanel\r\n"
                             "  end\r\nend\r\n";
    // The form starts with the three bytes of the UTF-8 byte order mark and ends each line with CR
    // LF; the edit has to keep both.
    WriteWholeFile(kForm, crlf);
    TProgramRun set = Designer({"set", kForm, "Form1.Caption=New"});
    ASSERT_EQ(set.ExitCode, 0u) << set.Err;
    const std::string text = ReadWholeFile(kForm);
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF"
                         "object Form1: TForm\r\n",
                         0),
              0u)
        << text;
    EXPECT_TRUE(Has(text, "\r\n  Caption = 'New'\r\n"));
    // Counts the line feeds and those with a carriage return right before them; equal counts mean
    // that no bare line feed slipped in. For "a\r\nb\n" they would be 2 and 1. The test i > 0
    // keeps the look back inside the text.
    std::size_t lineFeeds = 0, crlfs = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ++lineFeeds;
            crlfs += i > 0 && text[i - 1] == '\r';
        }
    EXPECT_EQ(crlfs, lineFeeds);
    RemoveFile(kForm);
}

TEST(DesignerEdit, FilesThatCannotBeWrittenNameTheSystemsReason) {
    const std::string folder = BinFolder() + "designer_no_such_folder\\";
    // The expected reason is asked from the system, so the test holds whatever language its
    // messages are in. The code is the one for a missing path, because the folder itself does not
    // exist.
    const std::string reason = SystemErrorText(ERROR_PATH_NOT_FOUND).ToUtf8();
    TProgramRun form = Designer({"new", folder + "form.txt", "--place", "TOpenGLWrelPanel"});
    EXPECT_EQ(form.ExitCode, 1u);
    EXPECT_EQ(form.Err, "designer: Cannot write form file " + folder + "form.txt: " + reason + "\n");

    // The form has to exist and load, so that the screenshot is the only thing left to fail.
    ASSERT_EQ(NewForm(), 0u);
    TProgramRun shot = Designer({"show", kForm, "--screenshot", folder + "shot.png"});
    EXPECT_EQ(shot.ExitCode, 1u);
    EXPECT_EQ(shot.Err, "designer: Cannot write screenshot " + folder + "shot.png: " + reason + "\n");
    RemoveFile(kForm);
}

TEST(DesignerEdit, RelativePathsAreTheCurrentFoldersForFormsAndTheDesignersForPackages) {
    char current[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, current), 0u);
    // If both folders were the same, the checks below could not tell which one a relative path was
    // resolved against. BinFolder() ends in a backslash, hence the one added here.
    ASSERT_NE(std::string(current) + "\\", BinFolder()) << "the test runs in the build folder";
    TProgramRun palette = Designer({"palette", "OpenGLWrel.bpl"});
    EXPECT_EQ(palette.ExitCode, 0u) << palette.Err;
    EXPECT_EQ(palette.Out, "OpenGL\n  TOpenGLWrelPanel\n");

    // One command uses both rules: the form lands in the current folder, while the package is
    // found in the designer's.
    TProgramRun made = Designer(
        {"new", "designer_relative_form.txt", "--force", "--place", "TOpenGLWrelPanel", "--package", "OpenGLWrel.bpl"});
    EXPECT_EQ(made.ExitCode, 0u) << made.Err;
    EXPECT_TRUE(FileExists(std::string(current) + "\\designer_relative_form.txt"));
    RemoveFile(std::string(current) + "\\designer_relative_form.txt");
}

// Nearly as long as a command line may be: Windows and Wine alike cut one at 32,767 characters.
TEST(DesignerEdit, AVeryLongArgumentIsTakenWhole) {
    ASSERT_EQ(NewForm(), 0u);
    // Counting the letters, and not looking for the caption as one string, keeps the check
    // independent of how the file lays out so long a value.
    const auto xs = [](const std::string& text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), 'x'));
    };
    // The form's other text may contain the letter too, so the count before the edit is subtracted
    // out. 32,000 characters leave 767 below the limit for the program's path, the command, the
    // form's path and the quoting.
    const std::size_t before = xs(ReadWholeFile(kForm)), length = 32000;
    const TProgramRun run = Designer({"set", kForm, "Form1.Caption=" + std::string(length, 'x')});
    EXPECT_EQ(run.ExitCode, 0u) << run.Err;
    EXPECT_EQ(xs(ReadWholeFile(kForm)), before + length);
    RemoveFile(kForm);
}
