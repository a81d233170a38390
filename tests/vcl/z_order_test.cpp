// The order of siblings from bottom to top: the form text's order, on screen and in the stored text.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "rtl/form_writer.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace {

// Three overlapping controls: Back covers the form, Middle a part of it, Front a part of Middle.
const char* const kForm = "object Form1: TForm\n"
                          "  Left = 40\n"
                          "  Top = 40\n"
                          "  ClientWidth = 200\n"
                          "  ClientHeight = 120\n"
                          "  object Back: TPanel\n"
                          "    Left = 0\n"
                          "    Top = 0\n"
                          "    Width = 200\n"
                          "    Height = 120\n"
                          "    Color = 255\n"
                          "  end\n"
                          "  object Middle: TPanel\n"
                          "    Left = 20\n"
                          "    Top = 20\n"
                          "    Width = 120\n"
                          "    Height = 80\n"
                          "    Color = 65280\n"
                          "  end\n"
                          "  object Front: TButton\n"
                          "    Left = 40\n"
                          "    Top = 40\n"
                          "    Width = 60\n"
                          "    Height = 30\n"
                          "  end\n"
                          "end\n";

struct ZOrderFixture : ::testing::Test {
    std::unique_ptr<TForm> form;
    void SetUp() override { Load(kForm); }
    void Load(const std::string& text) {
        form = std::make_unique<TForm>(nullptr);
        form->LoadFromText(text);
    }
    TWinControl* Control(const char* name) { return static_cast<TWinControl*>(form->FindComponent(name)); }
    void Show() {
        form->Show();
        for (int i = 0; i < 3; ++i) {
            Application->ProcessMessages();
            RedrawWindow(form->Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
    // The names of the form's child windows from top to bottom, as the system orders them.
    std::vector<std::string> ScreenOrder() {
        std::vector<std::string> names;
        for (HWND w = GetWindow(form->Handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            names.push_back(TWinControl::FindControl(w)->Name().ToAnsi());
        return names;
    }
    std::vector<std::string> ListOrder() {
        std::vector<std::string> names;
        for (int i = 0; i < form->ControlCount(); ++i) names.push_back(form->Controls(i)->Name().ToAnsi());
        return names;
    }
    // What the form shows at a point of its client area, children included.
    COLORREF PixelAt(int x, int y) {
        POINT p{x, y};
        ClientToScreen(form->Handle(), &p);
        RECT r;
        GetWindowRect(form->Handle(), &r);
        HDC dc = GetWindowDC(form->Handle());
        COLORREF c = GetPixel(dc, p.x - r.left, p.y - r.top);
        ReleaseDC(form->Handle(), dc);
        return c;
    }
    std::vector<std::string> TextOrder() {
        const std::string text = WriteComponentToText(form.get());
        std::vector<std::string> names;
        for (std::size_t at = 0; (at = text.find("  object ", at)) != std::string::npos; at += 9)
            names.push_back(text.substr(at + 9, text.find(':', at) - at - 9));
        return names;
    }
};

using Names = std::vector<std::string>;

// Whichever window was made first, a control listed later is in front of the ones before it.
TEST_F(ZOrderFixture, ALaterListedControlIsInFrontWhateverTheOrderTheWindowsWereMadeIn) {
    for (const char* madeAgain : {"", "Middle", "Front", "Back"}) {
        SCOPED_TRACE(std::string("window made again after the others: ") + madeAgain);
        Load(kForm);
        Show();
        if (*madeAgain) {
            Control(madeAgain)->RecreateWnd();
            Show();
        }
        EXPECT_EQ(ScreenOrder(), (Names{"Front", "Middle", "Back"}));
        EXPECT_EQ(PixelAt(10, 10), RGB(255, 0, 0));
        EXPECT_EQ(PixelAt(30, 30), RGB(0, 255, 0));
        EXPECT_EQ(PixelAt(45, 45), GetSysColor(COLOR_BTNFACE));
    }
}

// Moving a control to either end of its parent's list moves it on screen, and the text follows.
TEST_F(ZOrderFixture, BringToFrontAndSendToBackMoveTheControlInTheListOnScreenAndInTheText) {
    struct Case {
        const char* control;
        bool toFront;
        Names bottomToTop;
        COLORREF at30; // what shows where all three overlap the back two
    } cases[] = {
        {"Back", true, {"Middle", "Front", "Back"}, RGB(255, 0, 0)},
        {"Front", false, {"Front", "Back", "Middle"}, RGB(0, 255, 0)},
        {"Middle", false, {"Middle", "Back", "Front"}, RGB(255, 0, 0)},
        {"Middle", true, {"Back", "Front", "Middle"}, RGB(0, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.toFront ? " to the front" : " to the back"));
        Load(kForm);
        Show();
        if (c.toFront) Control(c.control)->BringToFront();
        else Control(c.control)->SendToBack();
        Show();
        EXPECT_EQ(ListOrder(), c.bottomToTop);
        EXPECT_EQ(TextOrder(), c.bottomToTop);
        EXPECT_EQ(ScreenOrder(), (Names(c.bottomToTop.rbegin(), c.bottomToTop.rend())));
        EXPECT_EQ(PixelAt(30, 30), c.at30);
        // Read back, the text gives the same order on screen.
        const std::string text = WriteComponentToText(form.get());
        Load(text);
        Show();
        EXPECT_EQ(ScreenOrder(), (Names(c.bottomToTop.rbegin(), c.bottomToTop.rend())));
    }
}

// Aligned siblings take their places in list order, so a move lays them out as the text reads back.
TEST_F(ZOrderFixture, MovingAnAlignedControlLaysItsSiblingsOutAgain) {
    auto* top = Control("Back");
    auto* second = Control("Middle");
    top->SetAlign(alTop);
    second->SetAlign(alTop);
    Show();
    ASSERT_EQ(second->Top(), top->Height());
    top->BringToFront();
    EXPECT_EQ(second->Top(), 0);
    EXPECT_EQ(top->Top(), second->Height());
}

// A control with no parent has no siblings to move among.
TEST(ZOrder, AControlWithoutAParentStaysAsItIs) {
    TPanel panel(nullptr);
    panel.BringToFront();
    panel.SendToBack();
    EXPECT_EQ(panel.Parent(), nullptr);
}

} // namespace
