// The standard controls are the system's own windows: typed text, clicked items and checked
// boxes reach the control's state and events once, and forms holding them stream.
#include <gtest/gtest.h>
#include "rtl/form_writer.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace {

// Each test gets a new fixture, so the counters start at zero; Changed and Clicked are bound to
// the event under test and only count.
struct StandardControls : ::testing::Test {
    TForm form{nullptr};
    int changes = 0, clicks = 0;
    void Changed(TObject*) { ++changes; }
    void Clicked(TObject*) { ++clicks; }
    // The form is already shown, so the control has its window once it is given its parent; the
    // form owns it and frees it.
    template <class T> T* Make(int x, int y) {
        auto* control = new T(&form);
        control->SetParent(&form);
        control->SetLeft(x);
        control->SetTop(y);
        return control;
    }
    void SetUp() override {
        form.SetBounds(40, 40, 420, 320);
        form.Show();
    }
    // Both messages are queued before either is handled, so a control that tracks the mouse after
    // the press finds the release waiting.
    void Click(HWND window, int x, int y) {
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Application->ProcessMessages();
    }
    // The high bits set in the release's last argument mark a key that was down and is now going
    // up; the low 1 is the repeat count.
    void Key(HWND window, WORD key) {
        PostMessageW(window, WM_KEYDOWN, key, 1);
        PostMessageW(window, WM_KEYUP, key, 0xC0000001);
        Application->ProcessMessages();
    }
    // The height of a row depends on the font, so tests ask the list for a row's place instead of
    // assuming it.
    RECT ItemRect(HWND list, int index) {
        RECT r{};
        SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        return r;
    }
};

TEST_F(StandardControls, EachIsAWindowOfItsSystemClassInTheControlsFont) {
    // The order counts: the checks below pick the edit, list box and combo box as entries 1, 4 and
    // 5.
    std::vector<TWinControl*> controls = {Make<TLabel>(0, 0),          Make<TEdit>(0, 20),     Make<TButton>(0, 50),
                                          Make<TCheckBox>(0, 80),      Make<TListBox>(100, 0), Make<TComboBox>(230, 0),
                                          Make<TCheckListBox>(230, 40)};
    for (TWinControl* control : controls) {
        SCOPED_TRACE(control->ClassName());
        ASSERT_TRUE(control->HandleAllocated());
        EXPECT_EQ(TWinControl::FindControl(control->Handle()), control);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control->Handle(), WM_GETFONT, 0, 0)),
                  control->Font()->Handle());
    }
    // The system's classes answer their own messages.
    EXPECT_EQ(SendMessageW(controls[4]->Handle(), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(controls[5]->Handle(), CB_GETCOUNT, 0, 0), 0);
    // An edit control answers with this flag; the default window procedure would return 0.
    EXPECT_NE(SendMessageW(controls[1]->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL, 0);
}

TEST_F(StandardControls, TypedTextIsTheEditsTextAndWhatTheFormStores) {
    auto* edit = Make<TEdit>(8, 8);
    edit->SetName("Edit1");
    edit->OnChange = TNotifyEvent::Bind<&StandardControls::Changed>(this);
    // Naming the control also set its text, which the typing below has to replace.
    EXPECT_EQ(edit->Text().ToUtf8(), "Edit1");
    // Selects everything, so the first character replaces Edit1 instead of joining it.
    SendMessageW(edit->Handle(), EM_SETSEL, 0, -1);
    for (wchar_t c : std::wstring(L"h\u00e9")) PostMessageW(edit->Handle(), WM_CHAR, c, 1);
    Application->ProcessMessages();
    EXPECT_EQ(edit->Text(), String(u"h\u00e9"));
    EXPECT_EQ(edit->Caption(), String(u"h\u00e9"));
    // One change for each character: h takes the place of the selection, then the accented e is
    // added.
    EXPECT_EQ(changes, 2);
    edit->OnChange = TNotifyEvent(); // a handler of the test's is nothing a form can name
    // The accented character is written as its number: U+00E9 is 233.
    EXPECT_NE(WriteComponentToText(&form).find("Text = 'h'#233"), std::string::npos) << WriteComponentToText(&form);
    edit->SetText("set");
    EXPECT_EQ(edit->Text().ToUtf8(), "set");
}

TEST_F(StandardControls, ButtonsAndCheckBoxesTellOfAClickOnceWithTheNewState) {
    auto* button = Make<TButton>(8, 8);
    button->OnClick = TNotifyEvent::Bind<&StandardControls::Clicked>(this);
    Click(button->Handle(), 10, 10);
    EXPECT_EQ(clicks, 1);
    // A button pressed by Space clicks when the key is released, so one Key call is one click.
    Key(button->Handle(), VK_SPACE);
    EXPECT_EQ(clicks, 2);

    auto* box = Make<TCheckBox>(8, 40);
    // The handler reads the box itself, so seen turns true only if the new state is in place
    // before the event fires.
    bool seen = false;
    struct Seen {
        TCheckBox* box;
        bool* seen;
        void Clicked(TObject*) { *seen = box->Checked(); }
    } probe{box, &seen};
    box->OnClick = TNotifyEvent::Bind<&Seen::Clicked>(&probe);
    Click(box->Handle(), 5, 5);
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(seen);
    box->SetChecked(false);
    EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(StandardControls, ListsTellOfTheUsersChoiceOnce) {
    auto* list = Make<TListBox>(8, 8);
    for (const char* item : {"one", "two", "three"}) list->AddItem(item);
    list->OnChange = TNotifyEvent::Bind<&StandardControls::Changed>(this);
    const RECT second = ItemRect(list->Handle(), 1);
    Click(list->Handle(), 10, (second.top + second.bottom) / 2);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    // Set by the program, not the user, so no event: the count stays at 1.
    list->SetItemIndex(2);
    EXPECT_EQ(changes, 1);

    auto* combo = Make<TComboBox>(150, 8);
    for (const char* item : {"alNone", "alTop", "alBottom"}) combo->AddItem(item);
    // Starts from a known item before the handler is bound, so Down leads to item 1 and the count
    // is still the list box's.
    combo->SetItemIndex(0);
    combo->OnChange = TNotifyEvent::Bind<&StandardControls::Changed>(this);
    Key(combo->Handle(), VK_DOWN); // closed: each step is a choice
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(changes, 2);
    Key(combo->Handle(), VK_F4); // open: the choice is made when the list closes on it
    Key(combo->Handle(), VK_DOWN);
    EXPECT_EQ(changes, 2);
    Key(combo->Handle(), VK_RETURN);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 3);
}

TEST_F(StandardControls, ACheckListTogglesOnItsBoxOrTheSpaceKeyOnly) {
    auto* list = Make<TCheckListBox>(8, 8);
    // Checked from the start, so that the last checks show that toggling b left it alone.
    list->AddItem("a", true);
    list->AddItem("b");
    list->OnClickCheck = TNotifyEvent::Bind<&StandardControls::Clicked>(this);
    const RECT second = ItemRect(list->Handle(), 1);
    const int middle = (second.top + second.bottom) / 2;
    Click(list->Handle(), 60, middle); // on the text: selects
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_FALSE(list->Checked(1));
    Click(list->Handle(), 6, middle); // on the box
    EXPECT_TRUE(list->Checked(1));
    Key(list->Handle(), VK_SPACE);
    EXPECT_FALSE(list->Checked(1));
    EXPECT_TRUE(list->Checked(0));
    // The box and the Space key count; the click on the text does not.
    EXPECT_EQ(clicks, 2);
}

TEST(StandardControlsForm, AFormHoldingEachStreamsBackAsItWasRead) {
    const std::string text = "object Form1: TForm\n"
                             "  Left = 0\n  Top = 0\n  Width = 320\n  Height = 240\n"
                             "  ClientHeight = 213\n  ClientWidth = 312\n"
                             "  object Label1: TLabel\n    Left = 4\n    Top = 4\n    Width = 65\n    Height = 17\n"
                             "    Caption = 'Name'\n  end\n"
                             "  object Edit1: TEdit\n    Left = 4\n    Top = 24\n    Width = 121\n    Height = 21\n"
                             "    Text = 'x'\n    ReadOnly = True\n    TabOrder = 0\n  end\n"
                             "  object Check1: TCheckBox\n    Left = 4\n    Top = 50\n    Width = 97\n    Height = 17\n"
                             "    Checked = True\n    TabOrder = 1\n  end\n"
                             "end\n";
    TForm form(nullptr);
    form.LoadFromText(text);
    // Null both when the name is not found and when it belongs to another class, so one assertion
    // covers both.
    auto* check = dynamic_cast<TCheckBox*>(form.FindComponent("Check1"));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->Checked());
    const std::string written = WriteComponentToText(&form);
    // Looks for single lines, so the order and the other properties written are left open.
    for (const char* line : {"Caption = 'Name'", "Text = 'x'", "ReadOnly = True", "Checked = True"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
}

} // namespace
