// The design window driven as a user drives it: mouse and key messages posted to the windows they
// would reach, then the saved form text and the window's pixels looked at.
#include <gtest/gtest.h>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>
#include <windowsx.h>
#include "design_colours.h"
#include "design_overlay.h"
#include "design_window.h"
#include "panel/api/report_message.h"
#include "png_image.h"
#include "program_run.h"
#include "real_screen.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "tools/capture/window_capture.h"
#include "tree_window.h"

void PrintTo(const TDesignGuide& g, std::ostream* out) { *out << (g.Vertical ? "x = " : "y = ") << g.At; }

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The design window of the running test, whose loop handles the messages.
TDesignWindow* g_window = nullptr;

// The tests' windows open and save forms as a user's do, so they add them to the list of recent
// files of this prefix's user, who runs the designer here too: the list is put back when they end.
const char kUsersRecentFiles[] = "Software\\OpenGLWrel\\Designer\\Recent Files";
class KeepTheUsersRecentFiles : public testing::Environment {
public:
    void SetUp() override { FKept = TRecentFiles(kUsersRecentFiles).Files(); }
    void TearDown() override {
        RegDeleteKeyW(HKEY_CURRENT_USER, FilePath(kUsersRecentFiles).c_str());
        TRecentFiles list(kUsersRecentFiles);
        for (auto file = FKept.rbegin(); file != FKept.rend(); ++file) list.Add(*file);
    }

private:
    std::vector<std::string> FKept;
};
testing::Environment* const g_keepRecentFiles = testing::AddGlobalTestEnvironment(new KeepTheUsersRecentFiles);

void Pump() {
    // Posted input, then the paints and the overlay it asked for.
    for (int round = 0; round < 3; ++round) g_window->ProcessMessages();
}

// The real screen, taken until seen holds of it (the system shows what was drawn a moment later).
TPngImage Screen(const std::function<bool(const TPngImage&)>& seen) { return TakeRealScreenUntil(seen, Pump); }

// The window a click at p (client coordinates of top) lands in, and p in its own coordinates.
HWND WindowAt(HWND top, POINT& p) {
    HWND child = ChildWindowFromPointEx(top, p, CWP_SKIPINVISIBLE);
    if (!child || child == top) return top;
    MapWindowPoints(top, child, &p, 1);
    return WindowAt(child, p);
}

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

// A drag's messages, all to the window the press landed in (it has the capture), at the window's
// place when each is sent; points in top's client coordinates.
class TMouseDrag {
public:
    TMouseDrag(HWND top, POINT from) : FTop(top), FAt(from) {
        POINT start = from;
        FTarget = WindowAt(top, start);
        Post(WM_LBUTTONDOWN, MK_LBUTTON, from);
    }
    // Moves in steps to to.
    void MoveTo(POINT to) {
        const POINT from = FAt;
        for (int step = 1; step <= 4; ++step)
            Post(WM_MOUSEMOVE, MK_LBUTTON,
                 POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
        FAt = to;
    }
    void Release() { Release(FAt); }
    // Lets go at a point no move reached.
    void Release(POINT at) { Post(WM_LBUTTONUP, 0, at); }

private:
    void Post(UINT message, WPARAM keys, POINT p) {
        MapWindowPoints(FTop, FTarget, &p, 1);
        PostMessageW(FTarget, message, keys, At(p));
        Pump();
    }
    HWND FTop, FTarget;
    POINT FAt;
};

// Presses at from, moves in steps to to and lets go.
void Drag(HWND top, POINT from, POINT to) {
    TMouseDrag drag(top, from);
    drag.MoveTo(to);
    drag.Release();
}

// A key held in the thread's keyboard state, as the system keeps it, while this lives (0: none).
class THeldKey {
public:
    explicit THeldKey(WORD key) {
        GetKeyboardState(FState);
        BYTE held[256];
        std::copy(std::begin(FState), std::end(FState), held);
        if (key) held[key] = 0x80;
        SetKeyboardState(held);
    }
    ~THeldKey() { SetKeyboardState(FState); }
    THeldKey(const THeldKey&) = delete;
    THeldKey& operator=(const THeldKey&) = delete;

private:
    BYTE FState[256]{};
};

void Click(HWND top, POINT p) { Drag(top, p, p); }

// A key, with Shift or Ctrl held in the thread's keyboard state as the system keeps it.
void Key(HWND window, WORD key, WORD modifier = 0) {
    const THeldKey held(modifier);
    PostMessageW(window, WM_KEYDOWN, key, 1);
    Pump();
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    Pump();
}

void Type(HWND window, const std::string& text) {
    for (char c : text) PostMessageW(window, WM_CHAR, static_cast<unsigned char>(c), 1);
    Pump();
}

// Runs f with the modifier held in the thread's keyboard state, as a click with Shift or Ctrl has it.
template <class F> void Holding(WORD modifier, F&& f) {
    BYTE state[256]{}, held[256]{};
    GetKeyboardState(state);
    std::copy(std::begin(state), std::end(state), held);
    held[modifier] = 0x80;
    SetKeyboardState(held);
    f();
    SetKeyboardState(state);
}

// A key held down: its first press, then the system's repeats (the previous-state bit set).
void HeldKey(HWND window, WORD key, int repeats) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    for (int i = 0; i < repeats; ++i) PostMessageW(window, WM_KEYDOWN, key, 1 | (1 << 30));
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    Pump();
}

// The window's whole title, which names the form's file.
std::wstring WindowTitle(HWND window) {
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    return title;
}

// The item's text up to its shortcut.
std::string MenuItemName(HMENU menu, int at) {
    // As long as the item's text is: a recent file's path may be long.
    const int length = GetMenuStringW(menu, static_cast<UINT>(at), nullptr, 0, MF_BYPOSITION);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetMenuStringW(menu, static_cast<UINT>(at), text.data(), length + 1, MF_BYPOSITION);
    const std::string name(text.begin(), text.begin() + length);
    return name.substr(0, name.find('\t'));
}

// The menu bar's item of that name and the menu it is in, as the system shows it when opened.
bool FindMenuItem(HMENU bar, const std::string& name, HMENU& menu, UINT& id) {
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU sub = GetSubMenu(bar, i);
        for (int j = 0; sub && j < GetMenuItemCount(sub); ++j)
            if (MenuItemName(sub, j) == name) {
                menu = sub;
                id = GetMenuItemID(sub, j);
                return true;
            }
    }
    return false;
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

// Where the tests keep the design window's settings, never the user's.
const char* const kTestsKey = "Software\\OpenGLWrel\\Designer tests";
const std::string kSettingsKey = std::string(kTestsKey) + "\\View";

class DesignWindow : public testing::Test {
protected:
    void SetUp() override {
        packages.LoadInstalled();
        RegDeleteKeyW(HKEY_CURRENT_USER, FilePath(kSettingsKey).c_str());
        OpenWindow();
        // Placed where the mouse goes: the grid and the guides have tests of their own.
        window->Settings().SnapToGrid = false;
        window->Settings().Guides = false;
    }
    void TearDown() override {
        g_window = nullptr;
        window.reset();
        DeleteFileA(path.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, FilePath(kSettingsKey).c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, FilePath(kTestsKey).c_str());
    }
    // A design window of a new form, as the next session opens it; the former one closed first.
    void OpenWindow() {
        g_window = nullptr;
        window.reset();
        std::vector<TPalettePage> palette{TDesignWindow::StandardPage()};
        palette.insert(palette.end(), packages.Palette().begin(), packages.Palette().end());
        window = std::make_unique<TDesignWindow>(palette, "");
        ASSERT_EQ(window->RecentFiles().Key(), kUsersRecentFiles) << "the list the tests put back";
        window->KeepSettingsIn(kSettingsKey);
        window->AskSaveChanges = [this] {
            ++asked;
            return answer;
        };
        window->AskPath = [this](bool) { return path; };
        g_window = window.get();
        Pump();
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
    // The row chosen, then double-clicked.
    void DoubleClickRow(const std::string& name) {
        ChooseRow(name);
        RECT item{};
        SendMessageW(Parts().Properties->Handle(), LB_GETITEMRECT, Parts().Properties->ItemIndex(),
                     reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM(item.left + 20, item.top + 4);
        PostMessageW(Parts().Properties->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(Parts().Properties->Handle(), WM_LBUTTONUP, 0, at);
        Pump();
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
    void Preview(const wchar_t* caption, RECT* shown = nullptr) {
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
        if (shown) GetWindowRect(preview, shown);
        EXPECT_FALSE(window->Closed());
        PostMessageW(preview, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(process, 30000), WAIT_OBJECT_0);
        DWORD exitCode = 1;
        GetExitCodeProcess(process, &exitCode);
        EXPECT_EQ(exitCode, 0u);
        CloseHandle(process);
    }

    // The menu bar's command: its menu opened (which greys what cannot run), the item chosen.
    // Whether it was enabled.
    bool Menu(const std::string& name) {
        HMENU menu = nullptr;
        UINT id = 0;
        EXPECT_TRUE(FindMenuItem(GetMenu(window->Handle()), name, menu, id)) << "no menu item " << name;
        if (!menu) return false;
        SendMessageW(window->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        const bool enabled = !(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED);
        if (enabled) PostMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Pump();
        return enabled;
    }
    // A right click at p on the form, choosing the context menu's item of that name.
    void ContextMenu(POINT p, const std::string& name) {
        contextItems.clear();
        window->ChooseFromMenu = [this, name](HMENU menu, POINT) {
            UINT chosen = 0;
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                const std::string item = MenuItemName(menu, i);
                if (item.empty()) continue;
                const bool enabled = !(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED);
                contextItems.push_back(item + (enabled ? "" : " (greyed)"));
                if (item == name && enabled) chosen = GetMenuItemID(menu, i);
            }
            return chosen;
        };
        POINT at = p;
        HWND target = WindowAt(FormWindow(), at);
        PostMessageW(target, WM_RBUTTONDOWN, MK_RBUTTON, At(at));
        PostMessageW(target, WM_RBUTTONUP, 0, At(at));
        Pump();
    }
    void ClickToolbar(const std::string& name) {
        for (TButton* button : Parts().Toolbar)
            if (const TDesignCommand* command = window->ButtonCommand(button); command && command->Name == name) {
                RECT r{};
                GetClientRect(button->Handle(), &r);
                return Click(button->Handle(), POINT{r.right / 2, r.bottom / 2});
            }
        ADD_FAILURE() << "no toolbar button " << name;
    }
    // Places a control of the standard page by a click at p.
    TControl* PlaceAt(const std::string& cls, POINT p) {
        ChooseClass("Standard", cls);
        Click(FormWindow(), p);
        return dynamic_cast<TControl*>(window->Selected());
    }
    std::string SaveText() {
        SetFocus(FormWindow());
        Key(FormWindow(), 'S', VK_CONTROL);
        return Slurp(path);
    }
    std::vector<std::string> SelectedNames() const {
        std::vector<std::string> names;
        for (TComponent* c : window->Selection().Items()) names.push_back(c->Name().ToUtf8());
        return names;
    }

    TDesignPackages packages;
    std::vector<std::string> contextItems;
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
    // Narrow enough to fit at the design window's right on this screen.
    EnterValue("Width", "140");
    RECT shown{}, designer{};
    Preview(L"Preview of the designed form", &shown);
    GetWindowRect(window->Handle(), &designer);
    EXPECT_GE(shown.left, designer.right) << shown.left << " " << designer.right;
    EXPECT_EQ(shown.top, std::max(0L, designer.top));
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

// A move or a resize ends where the button is let go, though no move reached that point.
TEST_F(DesignWindow, ADragEndsWhereTheButtonIsLetGo) {
    TControl* button = PlaceAt("TButton", POINT{20, 20});
    ASSERT_NE(button, nullptr);
    const int width = button->Width(), height = button->Height();
    TMouseDrag move(FormWindow(), POINT{30, 30});
    move.MoveTo(POINT{35, 35});
    move.Release(POINT{60, 70});
    EXPECT_EQ((std::vector<int>{button->Left(), button->Top()}), (std::vector<int>{50, 60}));
    EXPECT_EQ(Parts().Status->Caption().ToUtf8(),
              "Button1: 50, 60, " + std::to_string(width) + " x " + std::to_string(height));
    // The bottom right handle, at the corner.
    TMouseDrag size(FormWindow(), POINT{50 + width, 60 + height});
    size.MoveTo(POINT{52 + width, 62 + height});
    size.Release(POINT{70 + width, 80 + height});
    EXPECT_EQ((std::vector<int>{button->Left(), button->Top(), button->Width(), button->Height()}),
              (std::vector<int>{50, 60, width + 20, height + 20}));
    EXPECT_NE(SaveText().find("    Left = 50\n    Top = 60\n    Width = " + std::to_string(width + 20) +
                              "\n    Height = " + std::to_string(height + 20) + "\n"),
              std::string::npos)
        << Slurp(path);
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

// The whole window on the real screen: palette, the form with the selected panel and its handles,
// the property grid and the diagnostics each show something, and the handles are where the
// selection is, over the panel's own window.
TEST_F(DesignWindow, TheScreenShowsEachRegionAndTheHandles) {
    ChooseClass("Standard", "TLabel");
    Click(FormWindow(), POINT{30, 8});
    ChooseClass("Standard", "TEdit");
    Click(FormWindow(), POINT{110, 6});
    ChooseClass("OpenGL", "TOpenGLWrelPanel");
    Drag(FormWindow(), POINT{30, 30}, POINT{330, 230});
    ChooseRow("PFDFlags");
    const std::vector<POINT> handles{{30, 30}, {179, 30}, {329, 229}, {30, 129}};
    const TPngImage screen = Screen([&](const TPngImage& s) {
        return std::all_of(handles.begin(), handles.end(),
                           [&](POINT h) { return ScreenPixel(s, FormWindow(), h) == 0u; }) &&
               ScreenPixel(s, FormWindow(), POINT{180, 180}) != 0u;
    });
    ASSERT_EQ(screen.Fault, "");
    auto colours = [&](HWND of) {
        RECT r{};
        GetClientRect(of, &r);
        std::vector<std::uint32_t> seen;
        for (int y = 1; y < r.bottom - 1; y += 2)
            for (int x = 1; x < r.right - 1; x += 2) {
                const std::uint32_t c = ScreenPixel(screen, of, POINT{x, y});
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
    for (POINT handle : handles)
        EXPECT_EQ(ScreenPixel(screen, FormWindow(), handle), 0u) << handle.x << "," << handle.y;
    EXPECT_NE(ScreenPixel(screen, FormWindow(), POINT{180, 180}), 0u);
    // Kept for the README: tests/designer writes it next to the test program.
    EXPECT_TRUE(SaveRealScreenOf(window->Handle(), BinFolder() + "design_window.png"));
}

// Whether OpenGL's pixels of a child window reach this screen (winerun mends Wine's X11 driver
// where it can); where they do not, a GL panel's area stays blank whatever anyone draws in it.
bool GLChildrenReachTheScreen() {
    const char* driver = std::getenv("WREL_X11_DRIVER");
    return driver && std::string(driver) == "mended";
}

bool Near(std::uint32_t pixel, std::uint32_t colour, int slack = 3) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) > slack)
            return false;
    return true;
}

constexpr std::uint32_t kOutline = 0x0060C0, kLabelGround = 0xFFFFE1, kGuide = 0xE6006E, kGridDot = 0x404040;
// The preview scene's clear colour, 0.10, 0.22, 0.36.
constexpr std::uint32_t kSceneGround = 0x1A385C;

// Each control's outline, name and the selected one's eight handles show on the screen above its
// window, whatever draws it: the system's controls, a plain panel, an OpenGL panel placed or
// filling the form (its handles then inside the form's edges).
TEST_F(DesignWindow, OutlinesNamesAndHandlesShowAboveEveryWindowOnTheScreen) {
    struct TCase {
        const char* Page;
        const char* Class;
        bool GL;
        const char* Align;
    };
    const TCase cases[] = {{"Standard", "TButton", false, nullptr},
                           {"Standard", "TEdit", false, nullptr},
                           {"Standard", "TPanel", false, nullptr},
                           {"OpenGL", "TOpenGLWrelPanel", true, nullptr},
                           {"OpenGL", "TOpenGLWrelPanel", true, "alClient"}};
    for (const TCase& test : cases) {
        SCOPED_TRACE(std::string(test.Class) + (test.Align ? std::string(" ") + test.Align : std::string()));
        if (test.GL && !GLChildrenReachTheScreen()) continue;
        ChooseClass(test.Page, test.Class);
        Drag(FormWindow(), POINT{40, 40}, POINT{240, 160});
        auto* control = dynamic_cast<TControl*>(window->Selected());
        ASSERT_NE(control, nullptr);
        if (test.Align) ChooseValue("Align", test.Align);
        const RECT bounds = DesignBounds(control), area = DesignArea(&window->Form());
        std::vector<POINT> handles;
        for (int i = 0; i < kDesignHandleCount; ++i) {
            const RECT h = DesignHandleRect(bounds, i, area);
            handles.push_back(POINT{(h.left + h.right) / 2, (h.top + h.bottom) / 2});
        }
        // Along the left edge, below the name; the name's ground at its start.
        const POINT edge{bounds.left, (bounds.top + bounds.bottom) / 2 + 12}, name{bounds.left + 3, bounds.top + 3};
        const TPngImage screen = Screen([&](const TPngImage& s) {
            return ScreenPixel(s, FormWindow(), edge) == kOutline &&
                   std::all_of(handles.begin(), handles.end(),
                               [&](POINT h) { return ScreenPixel(s, FormWindow(), h) == 0u; });
        });
        ASSERT_EQ(screen.Fault, "");
        EXPECT_EQ(ScreenPixel(screen, FormWindow(), edge), kOutline);
        EXPECT_EQ(ScreenPixel(screen, FormWindow(), POINT{edge.x + 1, edge.y}), kOutline);
        for (POINT h : handles) EXPECT_EQ(ScreenPixel(screen, FormWindow(), h), 0u) << h.x << "," << h.y;
        // The name: its ground and letters darker than it.
        int ground = 0, letters = 0;
        for (int x = name.x; x < name.x + 40; ++x) {
            const std::uint32_t pixel = ScreenPixel(screen, FormWindow(), POINT{x, name.y + 5});
            ground += pixel == kLabelGround;
            letters += (pixel & 0xFF) < 0xC0;
        }
        EXPECT_GT(ground, 5);
        EXPECT_GT(letters, 2);
        Key(FormWindow(), VK_DELETE);
    }
}

// A form larger than the surface scrolls into view, by its scroll bars and by the wheel: what is
// drawn over it follows on the screen, and the form's own place and size stay as stored.
TEST_F(DesignWindow, AFormLargerThanTheSurfaceScrollsIntoView) {
    const std::string stored = "object Form1: TForm\n  Left = 0\n  Top = 0\n  ClientHeight = 700\n  ClientWidth = 900\n"
                               "  object Far: TButton\n    Left = 800\n    Top = 640\n  end\nend\n";
    OpenWithCtrlO(stored);
    ASSERT_EQ(window->Path(), path) << Parts().Status->Caption().ToUtf8();
    const std::string saved = SaveText();
    const HWND area = GetParent(GetParent(FormWindow()));
    auto position = [&](int bar) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(area, bar, &info);
        return std::vector<int>{info.nPos, info.nMax - static_cast<int>(info.nPage) + 1};
    };
    // Each bar reaches past the area by what it does not show.
    for (const int bar : {SB_HORZ, SB_VERT}) {
        SCOPED_TRACE(bar);
        EXPECT_EQ(position(bar)[0], 0);
        EXPECT_GT(position(bar)[1], 100);
    }
    auto* button = dynamic_cast<TControl*>(window->Form().FindComponent("Far"));
    ASSERT_NE(button, nullptr);
    const POINT edge{button->Left(), button->Top() + button->Height() / 2 + 4};
    auto shown = [&] {
        POINT p = edge;
        MapWindowPoints(FormWindow(), area, &p, 1);
        RECT client{};
        GetClientRect(area, &client);
        return PtInRect(&client, p) != FALSE;
    };
    EXPECT_FALSE(shown());
    PostMessageW(area, WM_HSCROLL, SB_BOTTOM, 0);
    PostMessageW(area, WM_VSCROLL, SB_BOTTOM, 0);
    Pump();
    EXPECT_EQ(position(SB_HORZ)[0], position(SB_HORZ)[1]);
    EXPECT_EQ(position(SB_VERT)[0], position(SB_VERT)[1]);
    ASSERT_TRUE(shown());
    // The far button's outline where the button now is, on the screen.
    const TPngImage screen = Screen([&](const TPngImage& s) { return ScreenPixel(s, FormWindow(), edge) == kOutline; });
    ASSERT_EQ(screen.Fault, "");
    EXPECT_EQ(ScreenPixel(screen, FormWindow(), edge), kOutline);
    Click(FormWindow(), POINT{edge.x + 10, edge.y});
    EXPECT_EQ(window->Selected(), button);
    // The wheel over the form scrolls back up.
    POINT over{20, 20};
    MapWindowPoints(FormWindow(), HWND_DESKTOP, &over, 1);
    PostMessageW(FormWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * 20), MAKELPARAM(over.x, over.y));
    Pump();
    EXPECT_EQ(position(SB_VERT)[0], 0);
    EXPECT_EQ((std::vector<int>{window->Form().Left(), window->Form().Top()}), (std::vector<int>{0, 0}));
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(SaveText(), saved);
}

// Made larger, the window gives the room to the surface and the lists, so a form the surface had
// to scroll shows whole; it is never made smaller than its first size.
TEST_F(DesignWindow, TheWindowMadeLargerGivesTheRoomToTheSurface) {
    OpenWithCtrlO("object Form1: TForm\n  ClientHeight = 480\n  ClientWidth = 600\nend\n");
    ASSERT_EQ(window->Path(), path) << Parts().Status->Caption().ToUtf8();
    const HWND area = GetParent(GetParent(FormWindow()));
    auto scrolls = [&] {
        const LONG_PTR style = GetWindowLongPtrW(area, GWL_STYLE);
        return std::vector<bool>{(style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0};
    };
    auto bounds = [](HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return r;
    };
    EXPECT_EQ(scrolls(), (std::vector<bool>{true, true}));
    const RECT frame = bounds(window->Handle()), list = bounds(Parts().Properties->Handle()),
               status = bounds(Parts().Status->Handle());
    SetWindowPos(window->Handle(), nullptr, 0, 0, frame.right - frame.left + 150, frame.bottom - frame.top + 100,
                 SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(scrolls(), (std::vector<bool>{false, false}));
    const RECT grown = bounds(Parts().Properties->Handle()), below = bounds(Parts().Status->Handle());
    EXPECT_EQ((std::vector<LONG>{grown.left - list.left, grown.right - list.right, grown.bottom - list.bottom}),
              (std::vector<LONG>{150, 150, 100}));
    EXPECT_EQ((std::vector<LONG>{below.top - status.top, below.right - status.right}), (std::vector<LONG>{100, 150}));
    // Smaller than at first: held at its first size, nothing laid over another.
    SetWindowPos(window->Handle(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    const RECT least = bounds(window->Handle());
    EXPECT_EQ((std::vector<LONG>{least.right - least.left, least.bottom - least.top}),
              (std::vector<LONG>{frame.right - frame.left, frame.bottom - frame.top}));
    EXPECT_EQ(bounds(Parts().Properties->Handle()).left - least.left, list.left - frame.left);
}

// The preview scene shows in a GL panel while designing, again after an edit makes the panel's
// window anew, and not once the setting is off; the saved form holds nothing of it.
TEST_F(DesignWindow, TheLivePreviewShowsInAPanelAndAgainAfterItIsMadeAnew) {
    if (!GLChildrenReachTheScreen()) GTEST_SKIP() << "OpenGL's pixels of a child window do not reach this screen";
    ChooseClass("OpenGL", "TOpenGLWrelPanel");
    Drag(FormWindow(), POINT{20, 20}, POINT{320, 220});
    auto* panel = dynamic_cast<TWinControl*>(window->Selected());
    ASSERT_NE(panel, nullptr);
    const POINT middle{170, 160};
    auto scene = [&](const TPngImage& s) { return Near(ScreenPixel(s, FormWindow(), middle), kSceneGround); };
    // The scene's name and lines: its ground and two colours of letters at least.
    auto lines = [&](const TPngImage& s) {
        std::vector<std::uint32_t> seen;
        for (int y = 42; y < 90; ++y)
            for (int x = 30; x < 300; x += 3)
                if (const std::uint32_t p = ScreenPixel(s, FormWindow(), POINT{x, y});
                    std::find(seen.begin(), seen.end(), p) == seen.end())
                    seen.push_back(p);
        return seen.size();
    };
    TPngImage screen = Screen(scene);
    EXPECT_TRUE(scene(screen));
    EXPECT_GE(lines(screen), 3u);

    const HWND first = panel->Handle();
    const int frames = window->LivePreviewFrames();
    EnterValue("cDepthBits", "16");
    ASSERT_NE(panel->Handle(), first) << "the edit did not make the panel's window anew";
    EXPECT_GT(window->LivePreviewFrames(), frames);
    screen = Screen(scene);
    EXPECT_TRUE(scene(screen));

    EXPECT_TRUE(Menu("Live Preview"));
    EXPECT_FALSE(window->Settings().LivePreview);
    screen = Screen([&](const TPngImage& s) { return !scene(s); });
    EXPECT_FALSE(scene(screen));
    SetFocus(FormWindow());
    Key(FormWindow(), 'S', VK_CONTROL);
    const std::string text = Slurp(path);
    EXPECT_NE(text.find("cDepthBits = #16"), std::string::npos) << text;
    EXPECT_EQ(text.find("OnPaint"), std::string::npos) << text;
}

// The report messages (text and data) sent to one window while this lives, seen as the window
// receives them.
class TReportMessagesTo {
public:
    explicit TReportMessagesTo(HWND window)
        : FHook(SetWindowsHookExW(WH_CALLWNDPROC, Seen, nullptr, GetCurrentThreadId())) {
        s_window = window;
        s_count = 0;
    }
    ~TReportMessagesTo() {
        if (FHook) UnhookWindowsHookEx(FHook);
        s_window = nullptr;
    }
    TReportMessagesTo(const TReportMessagesTo&) = delete;
    TReportMessagesTo& operator=(const TReportMessagesTo&) = delete;
    bool Watching() const { return FHook != nullptr; }
    int Count() const { return s_count; }

private:
    static LRESULT CALLBACK Seen(int code, WPARAM wParam, LPARAM lParam) {
        static const UINT text = RegisterWindowMessageA(OpenGLWrelReportMessageName),
                          data = RegisterWindowMessageA(OpenGLWrelReportDataMessageName);
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->hwnd == s_window && (sent->message == text || sent->message == data)) ++s_count;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND s_window = nullptr;
    static inline int s_count = 0;
    HHOOK FHook;
};

// Every move of a drag draws the live preview again, with the lines read when the panel's window
// was made: however many moves, the panel is not asked for its report once more.
TEST_F(DesignWindow, ADragRedrawsTheLivePreviewWithoutAskingThePanelAgain) {
    ChooseClass("OpenGL", "TOpenGLWrelPanel");
    Drag(FormWindow(), POINT{20, 20}, POINT{220, 170});
    auto* panel = dynamic_cast<TWinControl*>(window->Selected());
    ASSERT_NE(panel, nullptr);
    TMouseDrag drag(FormWindow(), POINT{100, 100});
    const int frames = window->LivePreviewFrames();
    const TReportMessagesTo asked(panel->Handle());
    ASSERT_TRUE(asked.Watching());
    for (int i = 1; i <= 10; ++i) drag.MoveTo(POINT{100 + 5 * i, 100 + 3 * i});
    EXPECT_GE(window->LivePreviewFrames() - frames, 40);
    EXPECT_EQ(asked.Count(), 0);
    drag.Release();
    EXPECT_EQ(panel->Left(), 70);
}

// With the grid on, its dots show on the form and what is placed or dragged lands on it, unless
// Alt is held; a control dragged near a sibling's edge snaps to it, and the guide shows during the drag.
TEST_F(DesignWindow, TheGridAndTheGuidesPlaceWhatIsDragged) {
    // From the View menu: snapping and the guides on again (the fixture turns them off), a grid of 16.
    for (const char* item : {"Snap to Grid", "Alignment Guides", "Grid 16 Pixels"}) EXPECT_TRUE(Menu(item));
    EXPECT_TRUE(window->Settings().SnapToGrid);
    EXPECT_TRUE(window->Settings().Guides);
    EXPECT_EQ(window->Settings().GridSize, 16);
    const TPngImage dots = Screen([&](const TPngImage& s) {
        return ScreenPixel(s, FormWindow(), POINT{48, 48}) == kGridDot;
    });
    ASSERT_EQ(dots.Fault, "");
    for (POINT p : {POINT{16, 16}, POINT{48, 48}, POINT{112, 32}})
        EXPECT_EQ(ScreenPixel(dots, FormWindow(), p), kGridDot);
    EXPECT_NE(ScreenPixel(dots, FormWindow(), POINT{56, 56}), kGridDot);

    ChooseClass("Standard", "TButton");
    Click(FormWindow(), POINT{23, 27});
    auto* first = dynamic_cast<TControl*>(window->Selected());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((std::vector<int>{first->Left(), first->Top()}), (std::vector<int>{16, 32}));
    ChooseClass("Standard", "TButton");
    {
        const THeldKey alt(VK_MENU);
        Click(FormWindow(), POINT{203, 147});
    }
    auto* second = dynamic_cast<TControl*>(window->Selected());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ((std::vector<int>{second->Left(), second->Top()}), (std::vector<int>{203, 147}));

    // Dragged by 7 to the right and 83 up: to the grid, 210 -> 208 and 64.
    Drag(FormWindow(), POINT{210, 155}, POINT{217, 72});
    EXPECT_EQ((std::vector<int>{second->Left(), second->Top()}), (std::vector<int>{208, 64}));
    // Its left edge within reach of the first's: snapped to it, the guide shown meanwhile.
    TMouseDrag drag(FormWindow(), POINT{215, 70});
    drag.MoveTo(POINT{25, 120});
    EXPECT_EQ(second->Left(), 16);
    EXPECT_NE(std::find(window->Guides().begin(), window->Guides().end(), TDesignGuide{true, 16}),
              window->Guides().end());
    const POINT onGuide{16, 200};
    const TPngImage guide = Screen([&](const TPngImage& s) { return ScreenPixel(s, FormWindow(), onGuide) == kGuide; });
    EXPECT_EQ(ScreenPixel(guide, FormWindow(), onGuide), kGuide);
    EXPECT_EQ(ScreenPixel(guide, FormWindow(), POINT{18, 200}), ScreenPixel(guide, FormWindow(), POINT{20, 200}));
    drag.Release();
    EXPECT_TRUE(window->Guides().empty());
    SetFocus(FormWindow());
    Key(FormWindow(), 'S', VK_CONTROL);
    const std::string text = Slurp(path);
    EXPECT_NE(text.find("object Button1: TButton\n    Left = 16\n    Top = 32\n"), std::string::npos) << text;
    EXPECT_NE(text.find("object Button2: TButton\n    Left = 16\n"), std::string::npos) << text;
}

// Where a drag puts a control's bounds, in its parent's coordinates: siblings' edges and centres and
// the parent's margins within reach win over the grid; without either, the bounds stay as dragged.
TEST(DesignSnap, ADraggedControlSnapsToGuidesBeforeTheGrid) {
    const std::vector<RECT> siblings{RECT{100, 100, 200, 140}};
    const SIZE parent{400, 300};
    const TMovedEdges move{true, true, true, true}, right{false, false, true, false};
    TDesignSettings grid;
    grid.Guides = false;
    TDesignSettings guides;
    guides.SnapToGrid = false;
    TDesignSettings none = guides;
    none.Guides = false;
    struct TCase {
        const char* What;
        RECT Bounds;
        TMovedEdges Moved;
        const TDesignSettings* Settings;
        RECT Expected;
        std::vector<TDesignGuide> Guides;
    };
    const TDesignSettings both;
    const TCase cases[] = {
        {"left edge to the sibling's", {103, 48, 153, 68}, move, &both, {100, 48, 150, 68}, {{true, 100}}},
        {"right edge to the sibling's left", {47, 200, 97, 220}, move, &both, {50, 200, 100, 220}, {{true, 100}}},
        {"centre to the sibling's", {126, 200, 176, 220}, move, &both, {125, 200, 175, 220}, {{true, 150}}},
        {"top to the parent's margin", {304, 11, 354, 31}, move, &both, {304, 8, 354, 28}, {{false, 8}}},
        {"out of reach: the grid", {253, 203, 303, 223}, move, &both, {256, 200, 306, 220}, {}},
        {"negative places round to the grid", {-5, -11, 45, 9}, move, &grid, {-8, -8, 42, 12}, {}},
        {"a resized edge never passes the other", {153, 200, 155, 220}, right, &grid, {153, 200, 155, 220}, {}},
        {"a resized right edge to the sibling's",
         {150, 200, 197, 220},
         right,
         &guides,
         {150, 200, 200, 220},
         {{true, 200}}},
        {"nothing to snap to", {103, 11, 153, 31}, move, &none, {103, 11, 153, 31}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TSnapped s = SnapBounds(c.Bounds, c.Moved, siblings, parent, *c.Settings);
        EXPECT_EQ((std::vector<LONG>{s.Bounds.left, s.Bounds.top, s.Bounds.right, s.Bounds.bottom}),
                  (std::vector<LONG>{c.Expected.left, c.Expected.top, c.Expected.right, c.Expected.bottom}));
        EXPECT_EQ(s.Guides, c.Guides);
    }
}

// One table runs the keys, the menu bar, the toolbar and the context menu: a command that cannot
// run now is greyed, and a held arrow key is one undo step.
TEST_F(DesignWindow, TheCommandTableRunsFromKeysMenusToolbarAndContextMenu) {
    HMENU menu = nullptr;
    UINT id = 0;
    ASSERT_TRUE(FindMenuItem(GetMenu(window->Handle()), "Save As...", menu, id));
    wchar_t text[64] = L"";
    GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"Save As...\tCtrl+Shift+S");
    EXPECT_FALSE(Menu("Undo")) << "nothing to undo yet";
    // Each toolbar button shows its whole caption, beside the one before it.
    RECT before{};
    for (TButton* tool : Parts().Toolbar) {
        const std::wstring caption = WindowTitle(tool->Handle());
        RECT inside{}, bounds{};
        GetClientRect(tool->Handle(), &inside);
        GetWindowRect(tool->Handle(), &bounds);
        HDC dc = GetDC(tool->Handle());
        const HGDIOBJ former =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tool->Handle(), WM_GETFONT, 0, 0)));
        SIZE text{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        SelectObject(dc, former);
        ReleaseDC(tool->Handle(), dc);
        EXPECT_LT(text.cx + 4, inside.right) << testing::PrintToString(caption);
        EXPECT_GE(bounds.left, before.right) << testing::PrintToString(caption);
        before = bounds;
    }
    RECT client{};
    GetClientRect(window->Handle(), &client);
    MapWindowPoints(window->Handle(), HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_LE(before.right, client.right) << "the toolbar within the window";

    TControl* button = PlaceAt("TButton", POINT{40, 40});
    ASSERT_NE(button, nullptr);
    SetFocus(FormWindow());
    HeldKey(FormWindow(), VK_RIGHT, 5);
    EXPECT_EQ(button->Left(), 46);
    EXPECT_TRUE(Menu("Undo"));
    button = dynamic_cast<TControl*>(window->Form().FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Left(), 40) << "the held key's six moves are one step";
    ClickToolbar("Redo");
    button = dynamic_cast<TControl*>(window->Form().FindComponent("Button1"));
    EXPECT_EQ(button->Left(), 46);

    ContextMenu(POINT{50, 50}, "Delete");
    EXPECT_EQ(window->Form().FindComponent("Button1"), nullptr);
    for (const char* item : {"Cut", "Copy", "Paste", "Duplicate", "Delete", "Bring to Front", "Send to Back",
                             "Align Left Edges (greyed)", "Make Same Size (greyed)", "Centre in Parent"})
        EXPECT_NE(std::find(contextItems.begin(), contextItems.end(), item), contextItems.end())
            << item << " in " << testing::PrintToString(contextItems);
}

// Shift and Ctrl add to the selection, a rubber band selects what it touches, Ctrl+A all; a drag,
// the arrows and Delete act on all of them, and the grid sets a value they share on each.
TEST_F(DesignWindow, ManyControlsAreSelectedAndEditedAtOnce) {
    PlaceAt("TButton", POINT{20, 20});
    PlaceAt("TButton", POINT{20, 80});
    PlaceAt("TLabel", POINT{200, 150});
    Click(FormWindow(), POINT{25, 25});
    Holding(VK_SHIFT, [&] { Click(FormWindow(), POINT{25, 85}); });
    Holding(VK_CONTROL, [&] { Click(FormWindow(), POINT{205, 155}); });
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button1", "Button2", "Label1"}));
    Holding(VK_CONTROL, [&] { Click(FormWindow(), POINT{25, 85}); });
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button1", "Label1"}));
    EXPECT_EQ(TreeSelected(Parts().Tree->Handle()), "Button1: TButton") << "the tree shows the primary";
    std::vector<std::string> bold;
    for (const TTreeWindowItem& item : TreeWindowItems(Parts().Tree->Handle(), true))
        if (TreeView_GetItemState(Parts().Tree->Handle(), item.Handle, TVIS_BOLD) & TVIS_BOLD)
            bold.push_back(Narrow(item.Text));
    EXPECT_EQ(bold, (std::vector<std::string>{"Label1: TLabel"})) << "and the others in bold";

    // A band from the bare form over the two buttons.
    Drag(FormWindow(), POINT{5, 5}, POINT{30, 90});
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button1", "Button2"}));
    // Ctrl in the tree adds.
    Holding(VK_CONTROL, [&] { ClickTreeItem(Parts().Tree->Handle(), "Label1"); });
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button1", "Button2", "Label1"}));
    // A plain click on the primary's item selects it alone, as a click on another item does.
    ClickTreeItem(Parts().Tree->Handle(), "Button1");
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button1"}));
    Holding(VK_CONTROL, [&] {
        ClickTreeItem(Parts().Tree->Handle(), "Button2");
        ClickTreeItem(Parts().Tree->Handle(), "Label1");
    });

    Drag(FormWindow(), POINT{25, 25}, POINT{35, 30});
    SetFocus(FormWindow());
    Key(FormWindow(), VK_DOWN);
    std::string text = SaveText();
    for (const char* moved : {"object Button1: TButton\n    Left = 30\n    Top = 26\n",
                              "object Button2: TButton\n    Left = 30\n    Top = 86\n",
                              "object Label1: TLabel\n    Left = 210\n    Top = 156\n"})
        EXPECT_NE(text.find(moved), std::string::npos) << moved << " in\n" << text;

    // The grid: only what they all have (no Name), set on each as one step.
    EXPECT_EQ(RowValue("Name"), "(no row)");
    EnterValue("Width", "90");
    for (const char* name : {"Button1", "Button2", "Label1"})
        EXPECT_EQ(dynamic_cast<TControl*>(window->Form().FindComponent(name))->Width(), 90) << name;
    Key(FormWindow(), 'Z', VK_CONTROL);
    EXPECT_NE(dynamic_cast<TControl*>(window->Form().FindComponent("Button1"))->Width(), 90);
    EXPECT_NE(dynamic_cast<TControl*>(window->Form().FindComponent("Label1"))->Width(), 90);

    Key(FormWindow(), 'A', VK_CONTROL);
    EXPECT_EQ(window->Selection().Count(), 3);
    Key(FormWindow(), VK_DELETE);
    EXPECT_EQ(window->Form().ComponentCount(), 0);
    Key(FormWindow(), 'Z', VK_CONTROL);
    EXPECT_EQ(window->Form().ComponentCount(), 3);
}

// The align commands from the menu, the toolbar and the context menu, the primary the reference.
TEST_F(DesignWindow, AlignsSpacesAndSizesOnThePrimary) {
    PlaceAt("TButton", POINT{40, 20});
    PlaceAt("TButton", POINT{70, 90});
    PlaceAt("TButton", POINT{10, 200});
    Click(FormWindow(), POINT{45, 25});
    Holding(VK_SHIFT, [&] { Click(FormWindow(), POINT{75, 95}); });
    Holding(VK_SHIFT, [&] { Click(FormWindow(), POINT{15, 205}); });
    ASSERT_EQ(window->Selection().Count(), 3);
    EXPECT_TRUE(Menu("Align Left Edges"));
    ClickToolbar("Space Evenly Down");
    ContextMenu(POINT{45, 25}, "Make Same Size");
    auto* first = dynamic_cast<TControl*>(window->Form().FindComponent("Button1"));
    const std::string text = SaveText();
    for (const char* name : {"Button1", "Button2", "Button3"}) {
        auto* c = dynamic_cast<TControl*>(window->Form().FindComponent(name));
        EXPECT_EQ(c->Left(), 40) << name;
        EXPECT_EQ(c->Width(), first->Width()) << name;
    }
    // From 20 to the last's bottom, equal gaps.
    auto* second = dynamic_cast<TControl*>(window->Form().FindComponent("Button2"));
    auto* third = dynamic_cast<TControl*>(window->Form().FindComponent("Button3"));
    EXPECT_EQ(second->Top() - first->Top(), third->Top() - second->Top());
    EXPECT_NE(text.find("object Button3: TButton\n    Left = 40\n"), std::string::npos) << text;
    // Each a step of its own (the same size changed nothing: no step).
    Key(FormWindow(), 'Z', VK_CONTROL);
    EXPECT_EQ(dynamic_cast<TControl*>(window->Form().FindComponent("Button3"))->Top(), 200);
    EXPECT_EQ(dynamic_cast<TControl*>(window->Form().FindComponent("Button3"))->Left(), 40);
}

// Bring to Front moves the control to the end of its parent's list, Send to Back to its start:
// the window on top where they overlap and the saved text's order follow.
TEST_F(DesignWindow, BringToFrontAndSendToBackReorderTheScreenAndTheSavedText) {
    PlaceAt("TButton", POINT{30, 30});
    ChooseClass("Standard", "TPanel");
    Drag(FormWindow(), POINT{20, 20}, POINT{200, 120});
    PlaceAt("TLabel", POINT{260, 150});
    auto order = [&] {
        const std::string text = SaveText();
        std::vector<std::pair<std::size_t, std::string>> at;
        for (const char* name : {"Button1", "Panel1", "Label1"})
            at.emplace_back(text.find(std::string("object ") + name), name);
        std::sort(at.begin(), at.end());
        std::vector<std::string> names;
        for (const auto& a : at) names.push_back(a.second);
        return names;
    };
    auto onTop = [&] {
        HWND top = ChildWindowFromPointEx(FormWindow(), POINT{40, 40}, CWP_SKIPINVISIBLE);
        const TWinControl* c = TWinControl::FindControl(top);
        return c ? c->Name().ToUtf8() : std::string("(none)");
    };
    EXPECT_EQ(onTop(), "Panel1") << "placed later, in front";
    ClickTreeItem(Parts().Tree->Handle(), "Button1");
    ClickToolbar("Bring to Front");
    EXPECT_EQ(onTop(), "Button1");
    EXPECT_EQ(order(), (std::vector<std::string>{"Panel1", "Label1", "Button1"}));
    ContextMenu(POINT{265, 155}, "Send to Back");
    EXPECT_EQ(order(), (std::vector<std::string>{"Label1", "Panel1", "Button1"}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Label1"}));
    Key(FormWindow(), 'Z', VK_CONTROL);
    Key(FormWindow(), 'Z', VK_CONTROL);
    EXPECT_EQ(order(), (std::vector<std::string>{"Button1", "Panel1", "Label1"}));
    EXPECT_EQ(onTop(), "Panel1");
}

// Copied components are form text on the system clipboard: another program reads it and puts
// text back, which pastes with names made unique, bindings kept, into the selected panel.
TEST_F(DesignWindow, TheClipboardCarriesFormTextToAndFromAnotherProgram) {
    PlaceAt("TPanel", POINT{200, 20});
    ChooseClass("Standard", "TButton");
    Click(FormWindow(), POINT{220, 40});
    EnterValue("OnClick", "OkClick");
    Key(FormWindow(), 'C', VK_CONTROL);
    const TProgramRun got = RunProgram("clipboard_text.exe", {"get"});
    ASSERT_EQ(got.ExitCode, 0u) << got.Err;
    std::string copied = got.Out;
    copied.erase(std::remove(copied.begin(), copied.end(), '\r'), copied.end());
    EXPECT_EQ(copied.rfind("object Button1: TButton\n", 0), 0u) << copied;
    EXPECT_NE(copied.find("  OnClick = OkClick\n"), std::string::npos) << copied;

    // Pasted into the panel it is in, beside it, as Button2.
    Key(FormWindow(), 'V', VK_CONTROL);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button2"}));
    auto* pasted = dynamic_cast<TControl*>(window->Selected());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Parent(), window->Form().FindComponent("Panel1"));
    EXPECT_EQ(pasted->Left(), dynamic_cast<TControl*>(window->Form().FindComponent("Button1"))->Left() + 8);
    EXPECT_EQ(RowValue("OnClick"), "OkClick");

    // Text from the other program: a panel holding a label, onto the form.
    const std::string other = BinFolder() + "design_window_clipboard.txt";
    WriteWholeFile(other, "object Panel1: TPanel\n  Left = 10\n  Top = 150\n  object Note: TLabel\n"
                          "    Caption = 'pasted'\n  end\nend\n");
    ASSERT_EQ(RunProgram("clipboard_text.exe", {"put", other}).ExitCode, 0u);
    RemoveFile(other);
    Key(FormWindow(), VK_ESCAPE);
    Key(FormWindow(), 'V', VK_CONTROL);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Panel2"}));
    const std::string text = SaveText();
    EXPECT_NE(text.find("  object Panel2: TPanel\n    Left = 18\n    Top = 158\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    object Note: TLabel\n"), std::string::npos) << text;

    // Cut takes it away as one step; Duplicate copies beside it.
    Key(FormWindow(), 'X', VK_CONTROL);
    EXPECT_EQ(window->Form().FindComponent("Panel2"), nullptr);
    Click(FormWindow(), POINT{225, 45});
    Key(FormWindow(), 'D', VK_CONTROL);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button3"}));
}

// A pasted reference follows the component the paste renamed; one to a component outside the pasted
// text stays when the form has it and is cleared when it has not, and the paste goes on.
TEST_F(DesignWindow, PastedReferencesFollowTheirComponentsOrAreCleared) {
    OpenWithCtrlO("object Form1: TForm\n  object Menu1: TPopupMenu\n  end\n"
                  "  object Button1: TButton\n    PopupMenu = Menu1\n  end\nend\n");
    ASSERT_NE(window->Form().FindComponent("Menu1"), nullptr) << Parts().Status->Caption().ToUtf8();
    const std::string other = BinFolder() + "design_window_references.txt";
    WriteWholeFile(other, "object Menu1: TPopupMenu\nend\nobject Button1: TButton\n  Left = 40\n"
                          "  PopupMenu = Menu1\nend\nobject Button2: TButton\n  Left = 80\n  PopupMenu = Gone\nend\n");
    ASSERT_EQ(RunProgram("clipboard_text.exe", {"put", other}).ExitCode, 0u);
    RemoveFile(other);
    Key(FormWindow(), 'V', VK_CONTROL);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Menu2", "Button2", "Button3"}))
        << Parts().Status->Caption().ToUtf8();
    auto menuOf = [&](const char* name) {
        auto* control = dynamic_cast<TControl*>(window->Form().FindComponent(name));
        if (!control) return std::string("(no ") + name + ")";
        return control->PopupMenu() ? control->PopupMenu()->Name().ToUtf8() : std::string("(none)");
    };
    EXPECT_EQ(menuOf("Button2"), "Menu2");
    EXPECT_EQ(menuOf("Button3"), "(none)");

    // Copied alone, the button's menu is outside the text: kept in this form, cleared in a new one.
    ClickTreeItem(Parts().Tree->Handle(), "Button1");
    Key(FormWindow(), 'C', VK_CONTROL);
    Key(FormWindow(), VK_ESCAPE);
    Key(FormWindow(), 'V', VK_CONTROL);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button4"}));
    EXPECT_EQ(menuOf("Button4"), "Menu1");
    OpenWindow();
    Key(FormWindow(), 'V', VK_CONTROL);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button1"})) << Parts().Status->Caption().ToUtf8();
    EXPECT_EQ(menuOf("Button1"), "(none)");
    EXPECT_EQ(SaveText().find("PopupMenu"), std::string::npos);
}

// In the tab-order mode each windowed control shows its number; clicks in turn number them.
TEST_F(DesignWindow, TheTabOrderModeNumbersTheControlsInTheOrderClicked) {
    PlaceAt("TEdit", POINT{20, 20});
    PlaceAt("TEdit", POINT{20, 60});
    PlaceAt("TButton", POINT{20, 100});
    ClickToolbar("Tab Order");
    ASSERT_TRUE(window->TabOrderMode());
    // Each windowed control shows its number in a red box at its top left corner.
    Pump();
    const std::string shot = BinFolder() + "design_window_tab_order.png";
    SaveWindowAsPng(window->Handle(), shot);
    const TPngImage image = ReadPng(shot);
    RemoveFile(shot);
    ASSERT_FALSE(image.Pixels.empty());
    RECT frame{};
    GetWindowRect(window->Handle(), &frame);
    for (POINT corner : {POINT{20, 20}, POINT{20, 60}, POINT{20, 100}}) {
        MapWindowPoints(FormWindow(), HWND_DESKTOP, &corner, 1);
        int red = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 18; ++x)
                red += image.Pixels[static_cast<std::size_t>(corner.y - frame.top + y) * image.Width +
                                    (corner.x - frame.left + x)] == 0xC00000u;
        EXPECT_GT(red, 100) << corner.x << "," << corner.y;
    }
    Click(FormWindow(), POINT{25, 105});
    Click(FormWindow(), POINT{25, 65});
    Click(FormWindow(), POINT{25, 25});
    Key(FormWindow(), VK_ESCAPE);
    EXPECT_FALSE(window->TabOrderMode());
    const std::string text = SaveText();
    for (const char* block : {"object Button1: TButton\n    Left = 20\n    Top = 100\n", "object Edit2: TEdit\n",
                              "object Edit1: TEdit\n"}) {
        const std::size_t at = text.find(block);
        ASSERT_NE(at, std::string::npos) << block << text;
    }
    auto tabOrder = [&](const char* name) {
        return dynamic_cast<TWinControl*>(window->Form().FindComponent(name))->TabOrder();
    };
    EXPECT_EQ((std::vector<int>{tabOrder("Button1"), tabOrder("Edit2"), tabOrder("Edit1")}),
              (std::vector<int>{0, 1, 2}));
    EXPECT_NE(text.find("TabOrder = 2"), std::string::npos) << text;
}

// Each parent numbers its own controls: the first clicked on the form is the form's 0, whatever
// was clicked inside a panel before.
TEST_F(DesignWindow, TheTabOrderModeNumbersEachParentsControlsFromZero) {
    ChooseClass("Standard", "TPanel");
    Drag(FormWindow(), POINT{100, 20}, POINT{300, 150});
    PlaceAt("TEdit", POINT{110, 30});
    PlaceAt("TEdit", POINT{110, 80});
    PlaceAt("TEdit", POINT{20, 200});
    for (const char* inner : {"Edit1", "Edit2"})
        ASSERT_EQ(dynamic_cast<TControl*>(window->Form().FindComponent(inner))->Parent(),
                  window->Form().FindComponent("Panel1"));
    ClickToolbar("Tab Order");
    for (POINT p : {POINT{115, 85}, POINT{25, 205}, POINT{115, 35}}) Click(FormWindow(), p);
    Key(FormWindow(), VK_ESCAPE);
    auto tabOrder = [&](const char* name) {
        return dynamic_cast<TWinControl*>(window->Form().FindComponent(name))->TabOrder();
    };
    EXPECT_EQ((std::vector<int>{tabOrder("Edit2"), tabOrder("Edit1"), tabOrder("Edit3"), tabOrder("Panel1")}),
              (std::vector<int>{0, 1, 0, 1}));
}

// Saving shows in the title; Ctrl+S from the value field commits the value and saves; Save As asks
// for a new file; a refused value leaves the form as it was; the keys work with no control focused.
TEST_F(DesignWindow, SavingTheTitleAndARefusedValue) {
    TControl* label = PlaceAt("TLabel", POINT{20, 20});
    ASSERT_NE(label, nullptr);
    const int width = label->Width();
    EXPECT_EQ(WindowTitle(window->Handle()), L"Designer - new form *");
    EnterValue("Width", "-5");
    EXPECT_EQ(dynamic_cast<TControl*>(window->Form().FindComponent("Label1"))->Width(), width);
    EXPECT_NE(Parts().Status->Caption().ToUtf8().find("Width"), std::string::npos)
        << Parts().Status->Caption().ToUtf8();
    std::string text = SaveText();
    EXPECT_NE(text.find("object Label1: TLabel"), std::string::npos) << Parts().Status->Caption().ToUtf8();
    EXPECT_EQ(WindowTitle(window->Handle()), L"Designer - " + std::wstring(path.begin(), path.end()));

    ChooseRow("Caption");
    SetFocus(Parts().Value->Handle());
    Type(Parts().Value->Handle(), "Typed");
    Key(Parts().Value->Handle(), 'S', VK_CONTROL);
    EXPECT_NE(Slurp(path).find("Caption = 'Typed'"), std::string::npos) << Slurp(path);
    EXPECT_FALSE(window->Modified());

    // With no control focused the keys come to the window itself.
    SetFocus(nullptr);
    Key(window->Handle(), 'Z', VK_CONTROL);
    EXPECT_TRUE(window->Modified()) << "undone";
    // Redone, the form is as saved again: the title says so.
    Key(window->Handle(), 'Y', VK_CONTROL);
    EXPECT_FALSE(window->Modified()) << "redone";
    EXPECT_EQ(WindowTitle(window->Handle()), L"Designer - " + std::wstring(path.begin(), path.end()));
    Key(window->Handle(), 'Z', VK_CONTROL);
    EXPECT_TRUE(window->Modified()) << "undone again";
    const std::string former = path;
    path = BinFolder() + "design_window_saved_as.txt";
    Holding(VK_SHIFT, [&] { Key(window->Handle(), 'S', VK_CONTROL); });
    EXPECT_EQ(window->Path(), path);
    EXPECT_EQ(Slurp(path).find("Caption = 'Typed'"), std::string::npos) << Slurp(path);
    DeleteFileA(former.c_str());
}

// Alt held to place freely is the click's modifier: its release leaves the menu bar alone, so the
// keys after it are the window's (the menu bar's loop would take them, Esc ending it).
TEST_F(DesignWindow, AltHeldThroughAClickLeavesTheMenuBarAlone) {
    ChooseClass("Standard", "TButton");
    Holding(VK_MENU, [&] {
        PostMessageW(FormWindow(), WM_SYSKEYDOWN, VK_MENU, 0x20000001);
        Click(FormWindow(), POINT{43, 43});
    });
    ASSERT_NE(window->Form().FindComponent("Button1"), nullptr);
    for (const auto& [message, key, flags] : {std::tuple{WM_SYSKEYUP, VK_MENU, 0xE0000001u},
                                              {WM_KEYDOWN, VK_DELETE, 1u},
                                              {WM_KEYUP, VK_DELETE, 0xC0000001u},
                                              {WM_KEYDOWN, VK_ESCAPE, 1u},
                                              {WM_KEYUP, VK_ESCAPE, 0xC0000001u}})
        PostMessageW(FormWindow(), message, key, static_cast<LPARAM>(flags));
    Pump();
    EXPECT_EQ(window->Form().FindComponent("Button1"), nullptr) << "Delete reached the window";
}

// The File menu's recent files: what was opened and saved, newest first, each opening again.
TEST_F(DesignWindow, TheRecentFilesAreWhatWasOpenedAndSavedNewestFirst) {
    const std::string key = std::string(kTestsKey) + "\\Recent Files";
    RegDeleteKeyW(HKEY_CURRENT_USER, FilePath(key).c_str());
    window->RecentFiles().SetKey(key);
    OpenWithCtrlO("object Form1: TForm\n  Caption = 'first'\nend\n");
    const std::string first = path;
    path = BinFolder() + "design_window_recent.txt";
    Holding(VK_SHIFT, [&] { Key(FormWindow(), 'S', VK_CONTROL); });
    ASSERT_EQ(window->Path(), path);

    HMENU recent = window->RecentMenu();
    ASSERT_NE(recent, nullptr);
    SendMessageW(window->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(recent), 0);
    std::vector<std::string> shown;
    for (int i = 0; i < GetMenuItemCount(recent); ++i) shown.push_back(MenuItemName(recent, i));
    EXPECT_EQ(shown, (std::vector<std::string>{"&1 " + path, "&2 " + first}));
    PostMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(recent, 1), 0), 0);
    Pump();
    EXPECT_EQ(window->Path(), first);
    DeleteFileA(path.c_str());
    path = first;
    RegDeleteKeyW(HKEY_CURRENT_USER, FilePath(key).c_str());
}

// The View menu's settings as the next session starts with them: kept as chosen; a value missing
// or malformed in the registry is the default's.
TEST_F(DesignWindow, TheViewSettingsAreKeptForTheNextSession) {
    const auto shown = [&] {
        const TDesignSettings& s = window->Settings();
        return std::vector<int>{s.LivePreview, s.ShowGrid, s.SnapToGrid, s.Guides, s.GridSize};
    };
    const std::vector<int> defaults{true, true, true, true, 8};
    // The fixture's snap and guides are off for this session only: what the menu changes is kept whole.
    for (const char* item : {"Live Preview", "Show Grid", "Grid 16 Pixels"}) EXPECT_TRUE(Menu(item));
    OpenWindow();
    EXPECT_EQ(shown(), (std::vector<int>{false, false, false, false, 16}));
    EXPECT_TRUE(Menu("Snap to Grid"));
    OpenWindow();
    EXPECT_EQ(shown(), (std::vector<int>{false, false, true, false, 16}));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, FilePath(kSettingsKey).c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    const DWORD seven = 7, none = 0;
    const BYTE three[3] = {1, 0, 0};
    RegSetValueExW(key, L"Live Preview", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"0"), 2 * sizeof(wchar_t));
    RegSetValueExW(key, L"Show Grid", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), sizeof seven);
    RegSetValueExW(key, L"Snap to Grid", 0, REG_BINARY, three, sizeof three);
    RegDeleteValueW(key, L"Alignment Guides");
    RegSetValueExW(key, L"Grid Size", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&none), sizeof none);
    RegCloseKey(key);
    OpenWindow();
    EXPECT_EQ(shown(), defaults);
    RegDeleteKeyW(HKEY_CURRENT_USER, FilePath(kSettingsKey).c_str());
    OpenWindow();
    EXPECT_EQ(shown(), defaults);
}

// The property grid's lines from its first heading on, as shown.
std::vector<std::string> GridLines(const TListBox& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Items(i).ToUtf8());
    return lines;
}

// The grid in groups under their headings, a filter, colours by name and floats as written; a double
// click on an event's row or on the panel binds the handler named after the panel and the event.
TEST_F(DesignWindow, ThePropertyGridGroupsFiltersAndBindsHandlersByDoubleClick) {
    ChooseClass("OpenGL", "TOpenGLWrelPanel");
    Drag(FormWindow(), POINT{20, 20}, POINT{220, 170});
    const std::vector<std::string> lines = GridLines(*Parts().Properties);
    auto at = [&](const std::string& start) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    // Each row under its group's heading, the groups in this order.
    const std::vector<std::vector<std::string>> groups{
        {"[Layout]", "Left = ", "Align = "},
        {"[OpenGL format]", "PFDFlags = ", "cDepthBits = ", "MultiSample = "},
        {"[Fonts]", "Font3D_Type.Color = ", "Font2D_Enabled = "},
        {"[Behaviour]", "Name = ", "Visible = "},
        {"[Events]", "OnPaint = "}};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const int heading = at(groups[g][0]);
        const int next = g + 1 < groups.size() ? at(groups[g + 1][0]) : static_cast<int>(lines.size());
        ASSERT_GE(heading, 0) << groups[g][0];
        for (std::size_t r = 1; r < groups[g].size(); ++r) {
            EXPECT_GT(at(groups[g][r]), heading) << groups[g][r];
            EXPECT_LT(at(groups[g][r]), next) << groups[g][r];
        }
    }
    EXPECT_EQ(RowValue("Font3D_Extrustion"), "0.1");
    EXPECT_EQ(RowValue("Font3D_Type.Color"), "clWindowText");

    Type(Parts().Filter->Handle(), "DEPTH");
    EXPECT_EQ(GridLines(*Parts().Properties), (std::vector<std::string>{"[OpenGL format]", "cDepthBits = 32"}));
    SetWindowTextW(Parts().Filter->Handle(), L"");
    Pump();
    EXPECT_EQ(GridLines(*Parts().Properties), lines);

    for (const auto& [typed, shown] : std::vector<std::pair<std::string, std::string>>{
             {"$00123456", "$00123456"}, {"65280", "clLime"}, {"clRed", "clRed"}}) {
        EnterValue("Font3D_Type.Color", typed);
        EXPECT_EQ(RowValue("Font3D_Type.Color"), shown) << typed;
    }
    EnterValue("Font3D_Type.Color", "reddish");
    EXPECT_EQ(RowValue("Font3D_Type.Color"), "clRed");
    EXPECT_NE(Parts().Status->Caption().ToUtf8().find("takes a colour's name"), std::string::npos)
        << Parts().Status->Caption().ToUtf8();

    // The event's row, double-clicked.
    DoubleClickRow("OnResize");
    EXPECT_EQ(RowValue("OnResize"), "Panel1Resize");
    // The panel, double-clicked on the form: its OnPaint, though the filter hid its row.
    Type(Parts().Filter->Handle(), "depth");
    POINT on{100, 100};
    const HWND panel = WindowAt(FormWindow(), on);
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        PostMessageW(panel, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, At(on));
    Pump();
    EXPECT_EQ(RowValue("OnPaint"), "Panel1Paint");
    EXPECT_EQ(Parts().Value->Text().ToUtf8(), "Panel1Paint");
    EXPECT_EQ(Parts().Filter->Text().ToUtf8(), "");

    SetFocus(FormWindow());
    Key(FormWindow(), 'S', VK_CONTROL);
    const std::string text = Slurp(path);
    for (const char* line : {"Font3D_Type.Color = clRed\n", "OnResize = Panel1Resize\n", "OnPaint = Panel1Paint\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // Each binding one step of the history.
    Key(FormWindow(), 'Z', VK_CONTROL);
    EXPECT_EQ(RowValue("OnPaint"), "");
    EXPECT_EQ(RowValue("OnResize"), "Panel1Resize");
}

// A colour row's "..." button or a double click on the row asks for a colour, starting from the
// primary's; the one chosen is set on each selected as one step, and a cancel changes nothing.
TEST_F(DesignWindow, AColourRowIsSetFromTheColourDialog) {
    PlaceAt("TPanel", POINT{20, 20});
    PlaceAt("TPanel", POINT{20, 120});
    Key(FormWindow(), VK_ESCAPE);
    Key(FormWindow(), 'A', VK_CONTROL);
    ASSERT_EQ(SelectedNames(), (std::vector<std::string>{"Panel1", "Panel2"}));
    std::vector<int> asked;
    std::optional<int> chosen = 0x0000FF;
    window->ChooseColour = [&](int colour) {
        asked.push_back(colour);
        return chosen;
    };
    ChooseRow("Caption");
    EXPECT_FALSE(IsWindowVisible(Parts().Colour->Handle()));
    ChooseRow("Color");
    ASSERT_TRUE(IsWindowVisible(Parts().Colour->Handle()));
    Click(Parts().Colour->Handle(), POINT{4, 4});
    EXPECT_EQ(asked, (std::vector<int>{static_cast<int>(0xFF00000F)})) << "clBtnFace";
    EXPECT_EQ(RowValue("Color"), "clRed");
    auto colours = [&] {
        const std::string text = SaveText();
        std::vector<std::string> found;
        for (std::size_t at = text.find("  Color = "); at != std::string::npos; at = text.find("  Color = ", at + 1))
            found.push_back(text.substr(at + 10, text.find('\n', at) - at - 10));
        return found;
    };
    EXPECT_EQ(colours(), (std::vector<std::string>{"clRed", "clRed"}));

    // A double click on the row; a colour without a name.
    chosen = 0x123456;
    DoubleClickRow("Color");
    EXPECT_EQ(asked.back(), 0x0000FF);
    EXPECT_EQ(RowValue("Color"), "$00123456");
    EXPECT_EQ(colours(), (std::vector<std::string>{"1193046", "1193046"}));

    chosen.reset();
    Click(Parts().Colour->Handle(), POINT{4, 4});
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_FALSE(window->Modified());
    // One step on both.
    Key(FormWindow(), 'Z', VK_CONTROL);
    EXPECT_EQ(colours(), (std::vector<std::string>{"clRed", "clRed"}));
}

TEST(DesignColours, AColourIsReadByNameByHexadecimalOrByNumber) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"clRed", 0x0000FF},
        {"clBtnFace", static_cast<int>(0xFF00000F)},
        {"$00FF0000", 0xFF0000},
        {"$FF000005", static_cast<int>(0xFF000005)},
        {"16", 16},
        {"-16777201", static_cast<int>(0xFF00000F)},
        {"red", std::nullopt},
        {"$", std::nullopt},
        {"12x", std::nullopt},
        {"", std::nullopt},
        {"$1FFFFFFFF", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ColourValue(text), value) << text;
    for (const int colour : {0x0000FF, static_cast<int>(0xFF00000F), 0x123456})
        EXPECT_EQ(ColourValue(ColourText(colour)), colour) << ColourText(colour);
    EXPECT_EQ(ColourText(0x123456), "$00123456");
}

// At the display's DPI (WREL_LOGPIXELS; 96 without) the design window is laid out to scale, and a
// form edited and saved keeps the sizes its file stores.
TEST(DesignWindowDpi, TheWindowScalesAndTheStoredSizesStay) {
    const char* logPixels = std::getenv("WREL_LOGPIXELS");
    const int dpi = logPixels ? std::atoi(logPixels) : 96;
    const std::string file = BinFolder() + "design_window_dpi_form.txt";
    const std::string sizes = "  Width = 400\n  Height = 300\n  ClientHeight = 273\n  ClientWidth = 392\n";
    WriteWholeFile(file, "object Form1: TForm\n  Left = 0\n  Top = 0\n" + sizes +
                             "  object Button1: TButton\n    Left = 8\n    Top = 8\n    Width = 75\n    Height = 25\n"
                             "    TabOrder = 0\n  end\nend\n");
    TDesignWindow window({TDesignWindow::StandardPage()}, file);
    g_window = &window;
    Pump();
    // The window's own controls to scale (the window itself is kept on the screen by the system).
    RECT grid{};
    GetWindowRect(window.Parts().Properties->Handle(), &grid);
    EXPECT_EQ(grid.right - grid.left, MulDiv(356, dpi, 96));
    EXPECT_EQ(GetDpiForWindow(window.Handle()), static_cast<UINT>(dpi));
    // The button nudged, the form saved.
    Click(window.Form().Handle(), POINT{12, 12});
    ASSERT_EQ(window.Selected(), window.Form().FindComponent("Button1"));
    Key(window.Form().Handle(), VK_RIGHT);
    Key(window.Form().Handle(), 'S', VK_CONTROL);
    g_window = nullptr;
    const std::string text = ReadWholeFile(file);
    EXPECT_NE(text.find(sizes), std::string::npos) << text;
    EXPECT_NE(text.find("    Left = 9\n"), std::string::npos) << text;
    RemoveFile(file);
}

// A file the window cannot read opens as a new form, the reason shown in the window; saving asks
// for a file rather than replacing it.
TEST(DesignWindowCommand, AFileThatCannotBeReadOpensANewFormWithTheReasonShown) {
    TDesignPackages packages;
    const std::string missing = BinFolder() + "design_window_missing.txt";
    TDesignWindow window({TDesignWindow::StandardPage()}, missing);
    g_window = &window;
    Pump();
    g_window = nullptr;
    const std::string status = window.Parts().Status->Caption().ToUtf8();
    EXPECT_NE(status.find("cannot open "), std::string::npos) << status;
    EXPECT_NE(status.find("design_window_missing.txt"), std::string::npos) << status;
    EXPECT_EQ(window.Form().ComponentCount(), 0);
    EXPECT_EQ(window.Path(), "");
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
}

TEST(DesignWindowCommand, EditTakesOneFileAtMost) {
    const std::string missing = BinFolder() + "design_window_missing.txt";
    const TProgramRun two = RunProgram("designer.exe", {"edit", missing, missing});
    EXPECT_EQ(two.ExitCode, 2u);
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
