// A designed form at run time: in the designer's preview and in an application that loads it.
#include <gtest/gtest.h>
#include <algorithm>
#include <regex>
#include <string>
#include <vector>
#include "png_image.h"
#include "program_run.h"

namespace {

// The first two tests share this file: each writes it anew and removes it at its end, so they must
// not run at the same time in one folder.
const std::string kForm = BinFolder() + "designer_run_form.txt";

// Pixels are compared as whole values, so text smoothed into its ground counts just where it keeps
// the pure colour.
std::size_t Count(const std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
    return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), colour));
}

} // namespace

// One form file goes through new, bind and run, and then to runtime_package.exe. Both programs
// write their picture to the same path, so the preview's must be read before the application
// starts.
TEST(DesignerRun, ADesignedFormRunsInThePreviewAndInAnApplication) {
    ASSERT_EQ(Designer({"new", kForm, "--force", "--place", "TOpenGLWrelPanel", "--set", "Align=alClient", "--set",
                        "MultiSample=True", "--set", "cDepthBits=24", "--set", "Font2D_Enabled=True", "--set",
                        "Font2D_Type.Name=Tahoma"})
                  .ExitCode,
              0u);
    ASSERT_EQ(Designer({"bind", kForm, "Panel1.OnPaint=ScenePaint"}).ExitCode, 0u);
    // The setting was given as 24 but is stored as the character #24.
    EXPECT_NE(ReadWholeFile(kForm).find("    cDepthBits = #24\n"), std::string::npos);

    const std::string shot = BinFolder() + "designer_run.png";
    const TProgramRun run = Designer({"run", kForm, "--frames", "3", "--screenshot", shot});
    ASSERT_EQ(run.ExitCode, 0u) << run.Err;
    // A dot matches no line end in this grammar, so each .* stays within its own line and covers
    // the folder's path.
    EXPECT_TRUE(std::regex_search(
        run.Out, std::regex("^Form1: TForm at run time, from .*designer_run_form.txt\n"
                            "  not called: Panel1.OnPaint = ScenePaint \\(line \\d+\\): the designer holds none of "
                            "the application's code\n"
                            "  Panel1: 3 frame\\(s\\) of the designer's preview\n"
                            "screenshot: .*designer_run.png\n$")))
        << run.Out;
    // The preview's clear colour over most of the panel's 392 x 273 pixels, its name in yellow and
    // the report's summary in light grey.
    const std::vector<std::uint32_t> preview = ReadPng(shot).Pixels;
    // The panel has 392 x 273 = 107016 pixels, so more than 80262 must hold the clear colour.
    EXPECT_GT(Count(preview, 0x1A385C), 392u * 273 * 3 / 4);
    EXPECT_GT(Count(preview, 0xFFD94C), 40u);
    EXPECT_GT(Count(preview, 0xEBF0F5), 200u);
    // The summary's long lines (the renderer's) wrap: none reaches the panel's right-hand margin.
    const TPngImage previewImage = ReadPng(shot);
    // In a picture 392 wide these are columns 386 to 391. The ASSERT ends the test at the first
    // hit instead of reporting every pixel of a letter.
    for (int y = 0; y < previewImage.Height; ++y)
        for (int x = previewImage.Width - 6; x < previewImage.Width; ++x)
            ASSERT_NE(previewImage.At(x, y), 0xEBF0F5u) << "text at " << x << "," << y;

    const TProgramRun application = RunProgram("runtime_package.exe", {kForm, "--screenshot", shot});
    ASSERT_EQ(application.ExitCode, 0u) << application.Out << application.Err;
    // Unlike the preview's pattern this one has no end anchor, so the application may print more
    // after the screenshot's line.
    EXPECT_TRUE(std::regex_search(
        application.Out, std::regex("^form .*designer_run_form.txt: Form1 \\(TForm\\), 392x273, panels Panel1; "
                                    "drawing in Panel1\n"
                                    "  Panel1.OnPaint = ScenePaint \\(line \\d+\\): a handler of the application "
                                    "that made the form, not bound here\n"
                                    "screenshot: .*designer_run.png\n")))
        << application.Out;
    const std::vector<std::uint32_t> drawn = ReadPng(shot).Pixels;
    // More than 53508 blue pixels. A preview picture left at this path would fail: its clear
    // colour takes over 80262 of the 107016, which leaves too few.
    EXPECT_GT(Count(drawn, 0x0000FF), 392u * 273 / 2);
    EXPECT_GT(Count(drawn, 0xFFFF00), 392u * 273 / 5);
    RemoveFile(shot);
    RemoveFile(kForm);
}

TEST(DesignerRun, AFormThatCannotRunIsRefusedWithItsPlace) {
    const std::string foreign = BinFolder() + "designer_run_foreign.txt";
    // The column counts from 1 and points at the class: "object DemoForm: " is 17 characters, so
    // TDemoForm starts at 18.
    WriteWholeFile(foreign, "object DemoForm: TDemoForm\nend\n");
    WriteWholeFile(kForm, "object Form1: TForm\n  object P: TOpenGLWrelPanel\n    OnPaint = 7\n  end\nend\n");
    struct Case {
        std::string file, message;
    } cases[] = {
        {foreign, ": Line 1, column 18: class 'TDemoForm' does not match the root's class TForm\n"},
        {kForm, ": Line 3, column 15: expected a method name for 'OnPaint' of P (TOpenGLWrelPanel), found number 7\n"},
    };
    // Both programs must refuse a form with the same text after their own name. Err is compared
    // whole, so nothing else may be printed there.
    for (const Case& c : cases) {
        const TProgramRun run = Designer({"run", c.file, "--frames", "1"});
        EXPECT_EQ(run.ExitCode, 1u);
        EXPECT_EQ(run.Err, "designer: " + c.file + c.message);
        const TProgramRun application = RunProgram("runtime_package.exe", {c.file});
        EXPECT_EQ(application.ExitCode, 1u);
        EXPECT_EQ(application.Err, "runtime_package: " + c.file + c.message);
    }
    // The file still holds the bad OnPaint, which gave exit code 1 above; code 2 shows that the
    // frame count is refused first.
    EXPECT_EQ(Designer({"run", kForm, "--frames", "0"}).ExitCode, 2u);
    RemoveFile(foreign);
    RemoveFile(kForm);
}

// Past what a 32-bit process holds, the driver ends the process or hangs in it instead of failing
// a call; the run makes windows and contexts for so many panels only and reports the rest.
TEST(DesignerRun, A32BitRunOfMorePanelsThanItHoldsEndsReportingThoseItDidNotMake) {
    if (sizeof(void*) != 4) GTEST_SKIP() << "a 64-bit process holds them all";
    // 500 repeats the designer's own limit and stands again as text in the message expected below,
    // so the two change together. Two panels more give 501 and 502 to report.
    constexpr int kMost = 500, kPanels = kMost + 2;
    std::string text = "object Form1: TForm\n  ClientWidth = 480\n  ClientHeight = 208\n";
    // Forty panels of 12 x 16 fill a row of 480. The last, i = 501, lands at Left 21 * 12 = 252
    // and Top 12 * 16 = 192, so 13 rows fill the height of 208 exactly.
    for (int i = 0; i < kPanels; ++i)
        text += "  object Panel" + std::to_string(i + 1) +
                ": TOpenGLWrelPanel\n    Left = " + std::to_string(i % 40 * 12) +
                "\n    Top = " + std::to_string(i / 40 * 16) + "\n    Width = 12\n    Height = 16\n  end\n";
    const std::string form = BinFolder() + "designer_run_many.txt";
    WriteWholeFile(form, text + "end\n");
    const TProgramRun run = Designer({"run", form, "--frames", "1"});
    RemoveFile(form);
    ASSERT_EQ(run.ExitCode, 0u) << run.Err;
    for (int i = kMost + 1; i <= kPanels; ++i)
        EXPECT_NE(run.Out.find("  Panel" + std::to_string(i) +
                               ": no window and no OpenGL context: a 32-bit run makes them for the first 500 "
                               "panels only\n"),
                  std::string::npos)
            << run.Out.substr(0, 400);
    // The limit's two sides: panel 500 still draws its frame, while 501 stays in the report with
    // none.
    EXPECT_NE(run.Out.find("  Panel500: 1 frame(s) of the designer's preview\n"), std::string::npos);
    EXPECT_NE(run.Out.find("  Panel501: 0 frame(s) of the designer's preview\n"), std::string::npos);
}
