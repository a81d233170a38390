// The design window driven as a user drives it: mouse and key messages posted to the windows they
// would reach, then the saved form text and the window's pixels looked at.
#include <gtest/gtest.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <windowsx.h>
#include "design_window.h"
#include "png_image.h"
#include "program_run.h"
#include <algorithm>
#include <cstdint>
#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "tools/capture/window_capture.h"
#include "tree_window.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The design window of the running test, whose loop handles the messages.
TDesignWindow* g_window = nullptr;

void Pump() {
    // Posted input, then the paints and the overlay it asked for.
    for (int round = 0; round < 3; ++round) g_window->ProcessMessages();
}

// The window a click at p (client coordinates of top) lands in, and p in its own coordinates.
HWND WindowAt(HWND top, POINT& p) {
    HWND child = ChildWindowFromPointEx(top, p, CWP_SKIPINVISIBLE);
    if (!child || child == top) return top;
    MapWindowPoints(top, child, &p, 1);
    return WindowAt(child, p);
}

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

// Presses at from, moves in steps to to and lets go: the messages a drag sends, all to the window
// the press landed in (it has the capture), at the window's place when each is sent.
void Drag(HWND top, POINT from, POINT to) {
    POINT start = from;
    HWND target = WindowAt(top, start);
    auto post = [&](UINT message, WPARAM keys, POINT p) {
        MapWindowPoints(top, target, &p, 1);
        PostMessageW(target, message, keys, At(p));
        Pump();
    };
    post(WM_LBUTTONDOWN, MK_LBUTTON, from);
    for (int step = 1; step <= 4; ++step)
        post(WM_MOUSEMOVE, MK_LBUTTON, POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
    post(WM_LBUTTONUP, 0, to);
}

void Click(HWND top, POINT p) { Drag(top, p, p); }

// A key, with Shift or Ctrl held in the thread's keyboard state as the system keeps it.
void Key(HWND window, WORD key, WORD modifier = 0) {
    BYTE state[256]{}, held[256]{};
    GetKeyboardState(state);
    std::copy(std::begin(state), std::end(state), held);
    if (modifier) held[modifier] = 0x80;
    SetKeyboardState(held);
    PostMessageW(window, WM_KEYDOWN, key, 1);
    Pump();
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    Pump();
    SetKeyboardState(state);
}

void Type(HWND window, const std::string& text) {
    for (char c : text) PostMessageW(window, WM_CHAR, static_cast<unsigned char>(c), 1);
    Pump();
}

void ClickItem(TListBox& list, int index) {
    SendMessageW(list.Handle(), LB_SETTOPINDEX, index, 0); // scrolled to it, as a user would
    RECT r{};
    ASSERT_NE(SendMessageW(list.Handle(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    Click(list.Handle(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The tree window's text of an item, narrowed (the designer's names are ASCII).
std::string Narrow(const std::wstring& wide) { return std::string(wide.begin(), wide.end()); }

// The tree window's shown items (a collapsed parent hides its children), depth first, each its
// text indented by its depth.
std::vector<std::string> TreeShown(HWND tree) {
    std::vector<std::string> shown;
    for (const TTreeWindowItem& item : TreeWindowItems(tree, true))
        shown.push_back(std::string(static_cast<std::size_t>(item.Depth) * 2, ' ') + Narrow(item.Text));
    return shown;
}

std::string TreeSelected(HWND tree) {
    const HTREEITEM selected = TreeView_GetSelection(tree);
    for (const TTreeWindowItem& item : TreeWindowItems(tree, true))
        if (item.Handle == selected) return Narrow(item.Text);
    return "(none)";
}

// A click on the shown item whose text starts so.
void ClickTreeItem(HWND tree, const std::string& start) {
    HTREEITEM item = nullptr;
    for (const TTreeWindowItem& shown : TreeWindowItems(tree, true))
        if (!item && Narrow(shown.Text).rfind(start, 0) == 0) item = shown.Handle;
    ASSERT_NE(item, nullptr) << "no item " << start;
    ASSERT_TRUE(PostClickOnTreeItem(tree, item)) << start;
    Pump();
}

int ItemStarting(const TItemsControl& list, const std::string& start) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i).ToUtf8().rfind(start, 0) == 0) return i;
    return -1;
}

class DesignWindow : public testing::Test {
protected:
    void SetUp() override {
        packages.LoadInstalled();
        std::vector<TPalettePage> palette{TDesignWindow::StandardPage()};
        palette.insert(palette.end(), packages.Palette().begin(), packages.Palette().end());
        window = std::make_unique<TDesignWindow>(palette, "");
        window->AskSaveChanges = [this] {
            ++asked;
            return answer;
        };
        window->AskPath = [this](bool) { return path; };
        g_window = window.get();
        Pump();
    }
    void TearDown() override {
        g_window = nullptr;
        window.reset();
        DeleteFileA(path.c_str());
    }
    const TDesignWindowParts& Parts() const { return window->Parts(); }
    HWND FormWindow() const { return window->Form().Handle(); }

    // Picks the palette page by keys and the class by a click.
    void ChooseClass(const std::string& page, const std::string& cls) {
        TComboBox& pages = *Parts().Pages;
        SetFocus(pages.Handle());
        Key(pages.Handle(), VK_HOME);
        while (pages.Items(pages.ItemIndex()).ToUtf8() != page) {
            const int before = pages.ItemIndex();
            Key(pages.Handle(), VK_DOWN);
            ASSERT_NE(pages.ItemIndex(), before) << "no palette page " << page;
        }
        const int index = ItemStarting(*Parts().Classes, cls);
        ASSERT_GE(index, 0) << cls;
        ClickItem(*Parts().Classes, index);
    }
    void ChooseRow(const std::string& name) {
        const int row = ItemStarting(*Parts().Properties, name + " = ");
        ASSERT_GE(row, 0) << name;
        ClickItem(*Parts().Properties, row);
    }
    // The row's text editor: typed over and confirmed with Enter.
    void EnterValue(const std::string& name, const std::string& value) {
        ChooseRow(name);
        Type(Parts().Value->Handle(), value);
        Key(Parts().Value->Handle(), VK_RETURN);
    }
    // The row's drop-down list: opened, stepped with the arrow keys to the item and closed on it.
    void ChooseValue(const std::string& name, const std::string& value, const std::string& shown = {}) {
        ChooseRow(name);
        TComboBox& choice = *Parts().Choice;
        ASSERT_TRUE(IsWindowVisible(choice.Handle())) << name;
        const int target = ItemStarting(choice, value);
        ASSERT_GE(target, 0) << value;
        SetFocus(choice.Handle());
        Key(choice.Handle(), VK_F4);
        ASSERT_TRUE(SendMessageW(choice.Handle(), CB_GETDROPPEDSTATE, 0, 0));
        while (choice.ItemIndex() != target) {
            const int before = choice.ItemIndex();
            Key(choice.Handle(), before < target ? VK_DOWN : VK_UP);
            ASSERT_NE(choice.ItemIndex(), before);
        }
        Key(choice.Handle(), VK_RETURN);
        EXPECT_EQ(RowValue(name), shown.empty() ? value : shown);
    }
    std::string RowValue(const std::string& name) const {
        const int row = ItemStarting(*Parts().Properties, name + " = ");
        return row < 0 ? std::string("(no row)") : Parts().Properties->Items(row).ToUtf8().substr(name.size() + 3);
    }

    // The form text in the test's file, opened with Ctrl+O (the file the window asks for).
    void OpenWithCtrlO(const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
        SetFocus(FormWindow());
        Key(FormWindow(), 'O', VK_CONTROL);
    }
    // The window find returns once it returns one, the design window's messages handled meanwhile;
    // null after a generous bound.
    template <typename Find> HWND Awaited(Find find) {
        HWND found = find();
        for (int wait = 0; wait < 600 && !found; ++wait) {
            Sleep(100);
            Pump();
            found = find();
        }
        return found;
    }
    // F9, then the preview's window of that caption in a process of its own, showing a panel;
    // closed, the preview ends with exit code 0. The design window goes on meanwhile.
    void Preview(const wchar_t* caption) {
        Key(Parts().Tree->Handle(), VK_F9);
        EXPECT_NE(Parts().Status->Caption().ToUtf8().find("preview: designer run "), std::string::npos)
            << Parts().Status->Caption().ToUtf8();
        const HWND preview = Awaited([&] { return FindWindowW(nullptr, caption); });
        ASSERT_NE(preview, nullptr) << "no preview window";
        DWORD pid = 0;
        GetWindowThreadProcessId(preview, &pid);
        EXPECT_NE(pid, GetCurrentProcessId());
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
        ASSERT_NE(process, nullptr);
        // The preview's window is found by its caption, which it may have before its panel's window.
        EXPECT_NE(Awaited([&] { return FindWindowExW(preview, nullptr, nullptr, nullptr); }), nullptr)
            << "the preview shows no panel";
        EXPECT_FALSE(window->Closed());
        PostMessageW(preview, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(process, 30000), WAIT_OBJECT_0);
        DWORD exitCode = 1;
        GetExitCodeProcess(process, &exitCode);
        EXPECT_EQ(exitCode, 0u);
        CloseHandle(process);
    }

    TDesignPackages packages;
    std::unique_ptr<TDesignWindow> window;
    std::string path = BinFolder() + "design_window_test_form.txt";
    int asked = 0, answer = IDNO;
};

TEST_F(DesignWindow, AFormMadeOnlyThroughTheWindowIsSavedAndRuns) {
    ChooseClass("OpenGL", "TOpenGLWrelPanel");
    Drag(FormWindow(), POINT{20, 20}, POINT{220, 170});
    auto* panel = dynamic_cast<TWinControl*>(window->Form().FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(window->Selected(), panel);
    EXPECT_EQ((std::vector<int>{panel->Left(), panel->Top(), panel->Width(), panel->Height()}),
              (std::vector<int>{20, 20, 200, 150}));

    // The bottom right handle, then the keys.
    Drag(FormWindow(), POINT{219, 169}, POINT{259, 189});
    EXPECT_EQ(panel->Width(), 240);
    EXPECT_EQ(panel->Height(), 170);
    Key(FormWindow(), VK_RIGHT);
    Key(FormWindow(), VK_DOWN, VK_SHIFT);
    EXPECT_EQ(panel->Left(), 21);
    EXPECT_EQ(panel->Height(), 171);

    ChooseValue("Align", "alLeft");
    ChooseValue("MultiSample", "True");
    EnterValue("cDepthBits", "24");
    EXPECT_EQ(RowValue("cDepthBits"), "24");
    // The diagnostics are those of the panel's creation with the new settings: 24 bits asked,
    // obtained or named with what was obtained instead.
    const std::string diagnostics = Parts().Diagnostics->Text().ToUtf8();
    EXPECT_TRUE(diagnostics.find(", depth 24,") != std::string::npos ||
                diagnostics.find("depth 24 -> ") != std::string::npos)
        << diagnostics;
    ChooseValue("Font2D_Enabled", "True");
    EnterValue("Font2D_Type.Height", "-16");
    EnterValue("OnPaint", "ScenePaint");
    EXPECT_EQ(RowValue("OnPaint"), "ScenePaint");
    EXPECT_TRUE(window->Modified());

    SetFocus(FormWindow());
    Key(FormWindow(), 'S', VK_CONTROL);
    EXPECT_FALSE(window->Modified());
    const std::string text = Slurp(path);
    for (const char* line : {"object Form1: TForm", "object Panel1: TOpenGLWrelPanel", "Align = alLeft", "Width = 240",
                             "MultiSample = True", "cDepthBits = #24", "Font2D_Enabled = True",
                             "Font2D_Type.Height = -16", "OnPaint = ScenePaint"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    // At run time: the designer's preview draws in the panel and names the binding it cannot
    // call; the run-time example shows it too.
    const std::string shot = BinFolder() + "design_window_run.png";
    const TProgramRun run = RunProgram("designer.exe", {"run", path, "--frames", "3", "--screenshot", shot});
    ASSERT_EQ(run.ExitCode, 0u) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("not called: Panel1.OnPaint = ScenePaint"), std::string::npos) << run.Out;
    const std::vector<std::uint32_t> pixels = ReadPng(shot).Pixels;
    ASSERT_FALSE(pixels.empty());
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i < pixels.size(); i += 7)
        if (std::find(colours.begin(), colours.end(), pixels[i]) == colours.end()) colours.push_back(pixels[i]);
    EXPECT_GT(colours.size(), 8u) << "the run's screenshot is plain";
    // Its exit code says the panel drew the scene's pixels (blue corner, yellow middle).
    const TProgramRun application = RunProgram("runtime_package.exe", {path});
    EXPECT_EQ(application.ExitCode, 0u) << application.Out << application.Err;
    EXPECT_NE(application.Out.find("panels Panel1; drawing in Panel1"), std::string::npos) << application.Out;
    EXPECT_NE(application.Out.find("Panel1.OnPaint = ScenePaint"), std::string::npos) << application.Out;
    DeleteFileA(shot.c_str());
}

TEST_F(DesignWindow, TheSettersRulesShowAtOnceInThePropertyGrid) {
    ChooseClass("OpenGL", "TOpenGLWrelPanel");
    Click(FormWindow(), POINT{30, 30});
    ASSERT_NE(RowValue("PFDFlags").find("f_PFD_DOUBLEBUFFER"), std::string::npos) << RowValue("PFDFlags");
    ChooseRow("PFDFlags");
    TCheckListBox& set = *Parts().Set;
    ASSERT_TRUE(IsWindowVisible(set.Handle()));
    const int gdi = ItemStarting(set, "f_PFD_SUPPORT_GDI"), buffer = ItemStarting(set, "f_PFD_DOUBLEBUFFER");
    ASSERT_GE(gdi, 0);
    ASSERT_TRUE(set.Checked(buffer));
    RECT r{};
    SendMessageW(set.Handle(), LB_GETITEMRECT, gdi, reinterpret_cast<LPARAM>(&r));
    Click(set.Handle(), POINT{r.left + 6, (r.top + r.bottom) / 2});
    EXPECT_NE(RowValue("PFDFlags").find("f_PFD_SUPPORT_GDI"), std::string::npos) << RowValue("PFDFlags");
    EXPECT_EQ(RowValue("PFDFlags").find("f_PFD_DOUBLEBUFFER"), std::string::npos) << RowValue("PFDFlags");
    EXPECT_FALSE(Parts().Set->Checked(buffer));

    // This display has no format with 16 samples: the panel's creation switches MultiSample off,
    // which the property grid shows and the diagnostics warn of.
    EnterValue("MultiSampleSettings", "16");
    ChooseValue("MultiSample", "True", "False");
    EXPECT_NE(Parts().Diagnostics->Text().ToUtf8().find("warning: no format here has 16 samples"), std::string::npos)
        << Parts().Diagnostics->Text().ToUtf8();

    // A character shows as a number and takes one; a bad one is refused with its name.
    EnterValue("cColorBits", "32");
    EXPECT_EQ(RowValue("cColorBits"), "32");
    EnterValue("cColorBits", "300");
    EXPECT_EQ(RowValue("cColorBits"), "32");
    EXPECT_NE(Parts().Status->Caption().ToUtf8().find("cColorBits takes 0 to 255"), std::string::npos)
        << Parts().Status->Caption().ToUtf8();
}

TEST_F(DesignWindow, EveryEditUndoesAndRedoesAndDeleteRemoves) {
    ChooseClass("Standard", "TPanel");
    Click(FormWindow(), POINT{10, 10});
    ChooseClass("Standard", "TButton");
    Click(FormWindow(), POINT{250, 100});
    ASSERT_NE(window->Form().FindComponent("Panel1"), nullptr);
    ASSERT_NE(window->Form().FindComponent("Button1"), nullptr);
    auto* button = dynamic_cast<TControl*>(window->Form().FindComponent("Button1"));
    Key(FormWindow(), VK_LEFT);
    EXPECT_EQ(button->Left(), 249);
    Key(FormWindow(), VK_DELETE);
    EXPECT_EQ(window->Form().FindComponent("Button1"), nullptr);

    Key(FormWindow(), 'Z', VK_CONTROL); // the deletion
    button = dynamic_cast<TControl*>(window->Form().FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Left(), 249);
    Key(FormWindow(), 'Z', VK_CONTROL); // the move
    Key(FormWindow(), 'Z', VK_CONTROL); // the button's placing
    EXPECT_EQ(window->Form().FindComponent("Button1"), nullptr);
    EXPECT_NE(window->Form().FindComponent("Panel1"), nullptr);
    Key(FormWindow(), 'Y', VK_CONTROL);
    Key(Parts().Tree->Handle(), 'Y', VK_CONTROL); // from the tree as well
    button = dynamic_cast<TControl*>(window->Form().FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Left(), 249);

    // Closing with unsaved edits asks; Cancel keeps the window open, No closes it.
    answer = IDCANCEL;
    PostMessageW(window->Handle(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(window->Closed());
    answer = IDNO;
    PostMessageW(window->Handle(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(window->Closed());
}

// A position set in the property grid is checked again at saving, also after an undo has read the
// form anew: on the restored form's components, and only while the restored form still holds it.
TEST_F(DesignWindow, PositionsSetBeforeAnUndoAreCheckedOnTheRestoredForm) {
    ChooseClass("Standard", "TButton");
    Click(FormWindow(), POINT{40, 40});
    EnterValue("Left", "60");
    EnterValue("Top", "70");
    Key(FormWindow(), 'Z', VK_CONTROL); // the Top
    ChooseValue("Align", "alClient");
    SetFocus(FormWindow());
    Key(FormWindow(), 'S', VK_CONTROL);
    EXPECT_NE(Parts().Status->Caption().ToUtf8().find("setting 'Left=60' of Button1: the form's layout keeps Left"),
              std::string::npos)
        << Parts().Status->Caption().ToUtf8();
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

    Key(FormWindow(), 'Z', VK_CONTROL); // the Align
    Key(FormWindow(), 'Z', VK_CONTROL); // the Left
    Key(FormWindow(), 'S', VK_CONTROL);
    EXPECT_FALSE(window->Modified()) << Parts().Status->Caption().ToUtf8();
    EXPECT_NE(Slurp(path).find("Left = 40"), std::string::npos) << Slurp(path);
}

// An undo puts a new form object in place: a position set before it is checked on the form the
// undo gave back, not on the one it replaced.
TEST_F(DesignWindow, AnUndoneAlignLetsThePositionSetBeforeItBeSaved) {
    ChooseClass("Standard", "TPanel");
    Click(FormWindow(), POINT{10, 10});
    EnterValue("Left", "40");
    ChooseValue("Align", "alClient");
    Key(FormWindow(), 'Z', VK_CONTROL);
    ASSERT_EQ(RowValue("Align"), "alNone");
    ASSERT_EQ(RowValue("Left"), "40");
    SetFocus(FormWindow());
    Key(FormWindow(), 'S', VK_CONTROL);
    EXPECT_FALSE(window->Modified()) << Parts().Status->Caption().ToUtf8();
    EXPECT_NE(Slurp(path).find("    Left = 40\n"), std::string::npos) << Slurp(path);
}

// F9 shows the form as it is now running in a process of its own (`designer run`), while the
// design window goes on; closing the preview ends it.
TEST_F(DesignWindow, F9ShowsTheFormRunningBesideTheDesignWindow) {
    ChooseClass("OpenGL", "TOpenGLWrelPanel");
    Click(FormWindow(), POINT{30, 30});
    Key(FormWindow(), VK_ESCAPE); // the form selected
    EnterValue("Caption", "Preview of the designed form");
    Preview(L"Preview of the designed form");
}

TEST_F(DesignWindow, WhatIsPlacedOnAPlainPanelIsInsideIt) {
    ChooseClass("Standard", "TPanel");
    Drag(FormWindow(), POINT{40, 40}, POINT{240, 200});
    ChooseClass("Standard", "TCheckListBox");
    Drag(FormWindow(), POINT{60, 70}, POINT{160, 150});
    auto* panel = dynamic_cast<TWinControl*>(window->Form().FindComponent("Panel1"));
    auto* list = dynamic_cast<TControl*>(window->Selected());
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->ClassName(), "TCheckListBox");
    EXPECT_EQ(list->Parent(), panel);
    EXPECT_EQ((std::vector<int>{list->Left(), list->Top(), list->Width(), list->Height()}),
              (std::vector<int>{20, 30, 100, 80}));
    // Dragged within the panel, and saved inside its block.
    Drag(FormWindow(), POINT{100, 100}, POINT{110, 105});
    EXPECT_EQ(list->Left(), 30);
    SetFocus(FormWindow());
    Key(FormWindow(), 'S', VK_CONTROL);
    const std::string text = Slurp(path);
    const std::size_t inPanel = text.find("object Panel1: TPanel"), listAt = text.find(": TCheckListBox");
    ASSERT_NE(listAt, std::string::npos) << text;
    EXPECT_LT(inPanel, listAt);
    EXPECT_LT(listAt, text.rfind("  end\nend"));
    EXPECT_NE(text.find("      Left = 30\n      Top = 35\n"), std::string::npos) << text;
}

// A control dropped on a plain panel moves into it, one dropped on the bare form out of it, each
// one step of the history; the form's place of the control stays what the drag made it.
TEST_F(DesignWindow, AControlDraggedOntoAPanelMovesIntoItAndOutAgain) {
    ChooseClass("Standard", "TPanel");
    Drag(FormWindow(), POINT{200, 40}, POINT{380, 220});
    ChooseClass("Standard", "TButton");
    Click(FormWindow(), POINT{20, 20});
    auto* panel = dynamic_cast<TWinControl*>(window->Form().FindComponent("Panel1"));
    auto* button = dynamic_cast<TControl*>(window->Form().FindComponent("Button1"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(button, nullptr);
    auto save = [&] {
        SetFocus(FormWindow());
        Key(FormWindow(), 'S', VK_CONTROL);
        return Slurp(path);
    };
    const std::string onTheForm = "  object Button1: TButton\n    Left = 20\n    Top = 20\n";
    ASSERT_NE(save().find(onTheForm), std::string::npos) << Slurp(path);

    Drag(FormWindow(), POINT{30, 30}, POINT{250, 100});
    EXPECT_EQ(button->Parent(), panel);
    EXPECT_EQ((std::vector<int>{button->Left(), button->Top()}), (std::vector<int>{40, 50}));
    EXPECT_NE(Parts().Status->Caption().ToUtf8().find("moved Button1 into Panel1"), std::string::npos)
        << Parts().Status->Caption().ToUtf8();
    EXPECT_EQ(TreeShown(Parts().Tree->Handle()),
              (std::vector<std::string>{"Form1: TForm", "  Panel1: TPanel", "    Button1: TButton"}));
    std::string text = save();
    const std::size_t inPanel = text.find("  object Panel1: TPanel"), buttonAt = text.find("object Button1: TButton");
    ASSERT_NE(buttonAt, std::string::npos) << text;
    EXPECT_LT(inPanel, buttonAt) << text;
    EXPECT_NE(text.find("    object Button1: TButton\n      Left = 40\n      Top = 50\n"), std::string::npos) << text;
    EXPECT_LT(buttonAt, text.rfind("  end\nend")) << text;

    // One undo takes it back out, where it was.
    Key(FormWindow(), 'Z', VK_CONTROL);
    EXPECT_NE(save().find(onTheForm), std::string::npos) << Slurp(path);
    EXPECT_EQ(Slurp(path).find("    object Button1"), std::string::npos) << Slurp(path);

    // Redone, then dropped on the bare form: out of the panel at its place on the form.
    Key(FormWindow(), 'Y', VK_CONTROL);
    Drag(FormWindow(), POINT{250, 100}, POINT{60, 250});
    button = dynamic_cast<TControl*>(window->Form().FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Parent(), &window->Form());
    EXPECT_EQ((std::vector<int>{button->Left(), button->Top()}), (std::vector<int>{50, 240}));
    EXPECT_NE(save().find("  object Button1: TButton\n    Left = 50\n    Top = 240\n"), std::string::npos)
        << Slurp(path);
}

// A panel dragged within its own parent stays there: it is under the mouse all the way, and so is
// the panel it holds, yet neither is where it goes.
TEST_F(DesignWindow, APanelIsNeverMovedIntoItselfOrWhatItHolds) {
    ChooseClass("Standard", "TPanel");
    Drag(FormWindow(), POINT{200, 40}, POINT{380, 220});
    ChooseClass("Standard", "TPanel");
    Drag(FormWindow(), POINT{220, 60}, POINT{300, 140});
    ChooseClass("Standard", "TPanel");
    Drag(FormWindow(), POINT{230, 70}, POINT{260, 100});
    auto* outer = dynamic_cast<TWinControl*>(window->Form().FindComponent("Panel1"));
    auto* middle = dynamic_cast<TWinControl*>(window->Form().FindComponent("Panel2"));
    auto* inner = dynamic_cast<TWinControl*>(window->Form().FindComponent("Panel3"));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->Parent(), middle);
    ASSERT_EQ(middle->Parent(), outer);
    for (POINT from : {POINT{290, 130}, POINT{245, 85}}) {
        SCOPED_TRACE(from.x);
        TControl* moved = from.x == 290 ? static_cast<TControl*>(middle) : inner;
        const int left = moved->Left();
        Drag(FormWindow(), from, POINT{from.x + 5, from.y + 5});
        EXPECT_EQ(window->Selected(), moved);
        EXPECT_EQ(moved->Left(), left + 5);
        EXPECT_EQ(inner->Parent(), middle);
        EXPECT_EQ(middle->Parent(), outer);
        EXPECT_EQ(outer->Parent(), &window->Form());
    }
}

TEST_F(DesignWindow, TheTreeHoldsEachComponentUnderItsParentAndSelectsWithTheForm) {
    ChooseClass("Standard", "TPanel");
    Drag(FormWindow(), POINT{40, 40}, POINT{240, 200});
    ChooseClass("Standard", "TButton");
    Click(FormWindow(), POINT{60, 70});
    ChooseClass("Standard", "TLabel");
    Click(FormWindow(), POINT{260, 20});
    const HWND tree = Parts().Tree->Handle();
    EXPECT_EQ(TreeShown(tree), (std::vector<std::string>{"Form1: TForm", "  Panel1: TPanel", "    Button1: TButton",
                                                         "  Label1: TLabel"}));
    EXPECT_EQ(TreeSelected(tree), "Label1: TLabel");

    // A click on an item selects its component; the property grid shows it.
    ClickTreeItem(tree, "Button1");
    EXPECT_EQ(window->Selected(), window->Form().FindComponent("Button1"));
    EXPECT_EQ(RowValue("Name"), "Button1");
    EXPECT_EQ(TreeSelected(tree), "Button1: TButton");
    Key(tree, VK_UP);
    EXPECT_EQ(window->Selected(), window->Form().FindComponent("Panel1"));
    Key(tree, VK_HOME);
    EXPECT_EQ(window->Selected(), &window->Form());
    ClickTreeItem(tree, "Label1");
    EXPECT_EQ(window->Selected(), window->Form().FindComponent("Label1"));

    // A click on the form selects the item; the tree follows renames, removals and undos.
    Click(FormWindow(), POINT{65, 75});
    EXPECT_EQ(TreeSelected(tree), "Button1: TButton");
    // The name row renames with the name as typed.
    EnterValue("Name", "Ok");
    EXPECT_NE(window->Form().FindComponent("Ok"), nullptr) << Parts().Status->Caption().ToUtf8();
    EXPECT_EQ(TreeSelected(tree), "Ok: TButton");
    Key(FormWindow(), VK_DELETE);
    EXPECT_EQ(TreeShown(tree), (std::vector<std::string>{"Form1: TForm", "  Panel1: TPanel", "  Label1: TLabel"}));
    EXPECT_EQ(TreeSelected(tree), "Form1: TForm");
    Key(tree, 'Z', VK_CONTROL);
    EXPECT_EQ(TreeShown(tree),
              (std::vector<std::string>{"Form1: TForm", "  Panel1: TPanel", "    Ok: TButton", "  Label1: TLabel"}));
    EXPECT_EQ(TreeSelected(tree), "Form1: TForm");
    EXPECT_FALSE(window->Closed());
}

TEST_F(DesignWindow, OpensAFormWithCtrlOAndShowsIt) {
    OpenWithCtrlO("object Form1: TForm\n  ClientHeight = 200\n  ClientWidth = 300\n"
                  "  object Label1: TLabel\n    Left = 8\n    Top = 8\n    Caption = 'Hello'\n  end\nend\n");
    EXPECT_EQ(window->Path(), path);
    ASSERT_NE(window->Form().FindComponent("Label1"), nullptr);
    EXPECT_EQ(window->Form().ClientWidth(), 300);
    Click(FormWindow(), POINT{12, 12});
    EXPECT_EQ(window->Selected(), window->Form().FindComponent("Label1"));
    EXPECT_EQ(RowValue("Caption"), "Hello");
    // A press on the form's caption selects the form and moves nothing.
    RECT frame{};
    GetWindowRect(FormWindow(), &frame);
    PostMessageW(FormWindow(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(frame.left + 40, frame.top + 8));
    PostMessageW(FormWindow(), WM_NCLBUTTONUP, HTCAPTION, MAKELPARAM(frame.left + 80, frame.top + 30));
    Pump();
    EXPECT_EQ(window->Selected(), &window->Form());
    EXPECT_EQ(window->Form().Left(), 0);
    EXPECT_FALSE(window->Modified());
}

// The demo's own form, of a class the designer lacks, opens as a form standing in for it: the tree
// names the class, saving writes it back with the handlers bound by name, and F9 runs it.
TEST_F(DesignWindow, OpensAnApplicationsOwnFormAndKeepsItsClass) {
    OpenWithCtrlO("object DemoForm: TDemoForm\n  OnCreate = FormCreate\n"
                  "  object Scene: TOpenGLWrelPanel\n    Align = alClient\n    OnPaint = ScenePaint\n  end\nend\n");
    ASSERT_EQ(window->Path(), path) << Parts().Status->Caption().ToUtf8();
    ASSERT_GE(Parts().Tree->Count(), 2);
    EXPECT_EQ(Parts().Tree->Items(0).ToUtf8(), "DemoForm: TDemoForm");
    EXPECT_EQ(Parts().Tree->Items(1).ToUtf8(), "Scene: TOpenGLWrelPanel");
    EnterValue("Caption", "Edited");
    Key(FormWindow(), 'S', VK_CONTROL);
    const std::string text = Slurp(path);
    EXPECT_EQ(text.rfind("object DemoForm: TDemoForm\n", 0), 0u) << text;
    for (const char* line : {"  Caption = 'Edited'\n", "  OnCreate = FormCreate\n", "    OnPaint = ScenePaint\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // The preview runs it as the form standing in for the class.
    Preview(L"Edited");
}

// The whole window: palette, the form with the selected panel and its handles, the property grid and
// the diagnostics each show something, and the handles are where the selection is.
TEST_F(DesignWindow, TheScreenshotShowsEachRegionAndTheHandles) {
    ChooseClass("Standard", "TLabel");
    Click(FormWindow(), POINT{30, 8});
    ChooseClass("Standard", "TEdit");
    Click(FormWindow(), POINT{110, 6});
    ChooseClass("OpenGL", "TOpenGLWrelPanel");
    Drag(FormWindow(), POINT{30, 30}, POINT{330, 230});
    ChooseRow("PFDFlags");
    Pump();
    // Kept for the README: tests/designer writes it next to the test program.
    const std::string shot = BinFolder() + "design_window.png";
    SaveWindowAsPng(window->Handle(), shot);
    const TPngImage image = ReadPng(shot);
    const std::vector<std::uint32_t>& pixels = image.Pixels;
    const int width = image.Width;
    ASSERT_FALSE(pixels.empty());
    RECT frame{};
    GetWindowRect(window->Handle(), &frame);
    // As 0xRRGGBB, which is what the checks below compare with one another and with black.
    auto pixel = [&](HWND of, POINT p) {
        MapWindowPoints(of, HWND_DESKTOP, &p, 1);
        const int x = p.x - frame.left, y = p.y - frame.top;
        return pixels[static_cast<std::size_t>(y) * width + x];
    };
    auto colours = [&](HWND of) {
        RECT r{};
        GetClientRect(of, &r);
        std::vector<std::uint32_t> seen;
        for (int y = 1; y < r.bottom - 1; y += 2)
            for (int x = 1; x < r.right - 1; x += 2) {
                const std::uint32_t c = pixel(of, POINT{x, y});
                if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
            }
        return seen.size();
    };
    EXPECT_GT(colours(Parts().Classes->Handle()), 2u) << "palette";
    EXPECT_GT(colours(Parts().Tree->Handle()), 2u) << "component tree";
    EXPECT_GT(colours(Parts().Properties->Handle()), 2u) << "property grid";
    EXPECT_GT(colours(Parts().Diagnostics->Handle()), 2u) << "diagnostics";
    EXPECT_GT(colours(FormWindow()), 2u) << "form";
    // The handles: black squares at the corners and edge midpoints of the panel's bounds.
    for (POINT handle : {POINT{30, 30}, POINT{179, 30}, POINT{329, 229}, POINT{30, 129}})
        EXPECT_EQ(pixel(FormWindow(), handle), 0u) << handle.x << "," << handle.y;
    EXPECT_NE(pixel(FormWindow(), POINT{180, 180}), 0u);
}

// What `edit` cannot open is named before any window shows.
TEST(DesignWindowCommand, EditRefusesWhatItCannotOpen) {
    const std::string missing = BinFolder() + "design_window_missing.txt";
    const TProgramRun none = RunProgram("designer.exe", {"edit", missing});
    EXPECT_EQ(none.ExitCode, 1u);
    EXPECT_NE(none.Err.find("design_window_missing.txt"), std::string::npos) << none.Err;
    const TProgramRun two = RunProgram("designer.exe", {"edit", missing, missing});
    EXPECT_EQ(two.ExitCode, 1u);
    EXPECT_NE(two.Err.find("edit takes one form file at most"), std::string::npos) << two.Err;
}

// `show --screenshot` draws what the design window draws: each control's outline over the form.
TEST(DesignOverlay, TheShownFormsScreenshotOutlinesEachControl) {
    const std::string form = BinFolder() + "design_overlay_test_form.txt", shot = BinFolder() + "design_overlay.png";
    const TProgramRun made =
        RunProgram("designer.exe", {"new", form, "--place", "TOpenGLWrelPanel", "--set", "Left=40", "--set", "Top=30",
                                    "--set", "Width=200", "--set", "Height=120"});
    ASSERT_EQ(made.ExitCode, 0u) << made.Err;
    const TProgramRun shown = RunProgram("designer.exe", {"show", form, "--screenshot", shot});
    ASSERT_EQ(shown.ExitCode, 0u) << shown.Err;
    const std::vector<std::uint32_t> pixels = ReadPng(shot).Pixels;
    ASSERT_FALSE(pixels.empty());
    const std::size_t outline = std::count(pixels.begin(), pixels.end(), 0x0060C0u);
    // Two rings around 200 x 120 pixels.
    EXPECT_GE(outline, 2u * 2 * (200 + 120) - 16);
    DeleteFileA(form.c_str());
    DeleteFileA(shot.c_str());
}

} // namespace
