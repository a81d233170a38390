// Tab and Shift+Tab typed into a form: the focus goes round its tab stops in tab order.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "held_key.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace {

// Listed apart from their tab order; a container's stops come in its place; what cannot take the
// focus (no tab stop, hidden, disabled, inside a hidden container) is passed over.
const char* const kForm = "object Form1: TForm\n"
                          "  object Edit1: TEdit\n"
                          "    TabOrder = 2\n"
                          "  end\n"
                          "  object Button1: TButton\n"
                          "    TabOrder = 0\n"
                          "  end\n"
                          "  object Box: TPanel\n"
                          "    TabOrder = 1\n"
                          "    object Inner2: TEdit\n"
                          "      TabOrder = 1\n"
                          "    end\n"
                          "    object Inner1: TButton\n"
                          "      TabOrder = 0\n"
                          "    end\n"
                          "  end\n"
                          "  object NoStop: TButton\n"
                          "    TabStop = False\n"
                          "  end\n"
                          "  object Hidden: TButton\n"
                          "    Visible = False\n"
                          "  end\n"
                          "  object Disabled: TCheckBox\n"
                          "    Enabled = False\n"
                          "  end\n"
                          "  object Shut: TPanel\n"
                          "    Visible = False\n"
                          "    object InShut: TButton\n"
                          "    end\n"
                          "  end\n"
                          "  object Check: TCheckBox\n"
                          "  end\n"
                          "end\n";

using Names = std::vector<std::string>;

struct TabOrderFixture : ::testing::Test {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    void SetUp() override {
        form->LoadFromText(kForm);
        form->Show();
        Application->ProcessMessages();
    }
    std::string FocusedName() {
        TWinControl* c = TWinControl::FindControl(GetFocus());
        return c ? c->Name().ToAnsi() : "(none)";
    }
    // Types Tab count times into whatever has the focus; the names focused after each.
    Names Tabs(int count) {
        Names seen;
        for (int i = 0; i < count; ++i) {
            HWND target = GetFocus() ? GetFocus() : form->Handle();
            PostMessageW(target, WM_KEYDOWN, VK_TAB, 1);
            PostMessageW(target, WM_KEYUP, VK_TAB, 1 | (3u << 30));
            Application->ProcessMessages();
            seen.push_back(FocusedName());
        }
        return seen;
    }
};

TEST_F(TabOrderFixture, TabAndShiftTabGoRoundTheStopsInTabOrder) {
    static_cast<TWinControl*>(form->FindComponent("Button1"))->SetFocus();
    EXPECT_EQ(Tabs(6), (Names{"Inner1", "Inner2", "Edit1", "Check", "Button1", "Inner1"}));
    HeldKey shift(VK_SHIFT);
    EXPECT_EQ(Tabs(6), (Names{"Button1", "Check", "Edit1", "Inner2", "Inner1", "Button1"}));
}

TEST_F(TabOrderFixture, FromTheFormItselfTabGoesToTheFirstStopAndShiftTabToTheLast) {
    for (bool shifted : {false, true}) {
        SCOPED_TRACE(shifted ? "Shift+Tab" : "Tab");
        SetFocus(form->Handle());
        std::unique_ptr<HeldKey> shift(shifted ? new HeldKey(VK_SHIFT) : nullptr);
        EXPECT_EQ(Tabs(1), (Names{shifted ? "Check" : "Button1"}));
    }
}

// With Ctrl or Alt held, Tab is the application's to use.
TEST_F(TabOrderFixture, CtrlTabAndAltTabLeaveTheFocusWhereItIs) {
    for (BYTE key : {BYTE(VK_CONTROL), BYTE(VK_MENU)}) {
        static_cast<TWinControl*>(form->FindComponent("Edit1"))->SetFocus();
        HeldKey held(key);
        EXPECT_EQ(Tabs(1), (Names{"Edit1"}));
    }
}

// Tab order set after loading moves a control among its siblings' stops.
TEST_F(TabOrderFixture, SettingTabOrderChangesWhereTabGoes) {
    static_cast<TWinControl*>(form->FindComponent("Check"))->SetTabOrder(0);
    static_cast<TWinControl*>(form->FindComponent("Check"))->SetFocus();
    EXPECT_EQ(Tabs(2), (Names{"Button1", "Inner1"}));
}

} // namespace
