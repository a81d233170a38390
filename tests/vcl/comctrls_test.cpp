// The common controls are the system's own windows too: a tree view holds its items in the
// SysTreeView32 window under their parents, and a user's click or key reaches OnChange once.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "tree_window.h"

namespace {

// The window's own items, depth first, each as its text indented by its depth, "+" when expanded.
std::vector<std::string> Shown(HWND tree) {
    std::vector<std::string> shown;
    for (const TTreeWindowItem& item : TreeWindowItems(tree, false))
        shown.push_back(std::string(static_cast<std::size_t>(item.Depth) * 2, ' ') +
                        std::string(item.Text.begin(), item.Text.end()) + (item.Expanded ? "+" : ""));
    return shown;
}

HTREEITEM Find(HWND tree, const std::wstring& wanted) {
    for (const TTreeWindowItem& item : TreeWindowItems(tree, true))
        if (item.Text == wanted) return item.Handle;
    return nullptr;
}

struct TreeViewControl : ::testing::Test {
    TForm form{nullptr};
    TTreeView* tree = nullptr;
    int changes = 0, clicks = 0;
    void Changed(TObject*) { ++changes; }
    void Clicked(TObject*) { ++clicks; }
    void SetUp() override {
        form.SetBounds(40, 40, 320, 300);
        tree = new TTreeView(&form);
        tree->SetBounds(8, 8, 200, 240);
        tree->OnChange = TNotifyEvent::Bind<&TreeViewControl::Changed>(this);
        tree->OnClick = TNotifyEvent::Bind<&TreeViewControl::Clicked>(this);
    }
    // Press and release on the item's text, as a user clicks.
    void Click(const std::wstring& item) {
        ASSERT_TRUE(PostClickOnTreeItem(tree->Handle(), Find(tree->Handle(), item))) << "not shown";
        Application->ProcessMessages();
    }
    void Key(WORD key) {
        PostMessageW(tree->Handle(), WM_KEYDOWN, key, 1);
        PostMessageW(tree->Handle(), WM_KEYUP, key, 0xC0000001);
        Application->ProcessMessages();
    }
};

TEST_F(TreeViewControl, ItemsAddedBeforeAndAfterTheWindowIsMadeShowUnderTheirParentsExpanded) {
    const int root = tree->AddItem("Form1");
    const int panel = tree->AddItem("Panel1", root);
    tree->AddItem("Button1", panel);
    tree->SetParent(&form);
    form.Show();
    ASSERT_TRUE(tree->HandleAllocated());
    EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETCOUNT, 0, 0), 3);
    tree->AddItem("Label1", root);
    tree->AddItem("Menu", -1);
    const int greeting = tree->AddItem(String(u"Gr\u00fc\u00dfe"), panel);
    const std::vector<std::string> expected{"Form1+",
                                            "  Panel1+",
                                            "    Button1",
                                            "    Gr\xfc\xdf"
                                            "e",
                                            "  Label1",
                                            "Menu"};
    std::vector<std::string> shown = Shown(tree->Handle());
    // Compared as the code units the window holds, which the test's narrowing keeps below 256.
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(tree->ParentItem(2), panel);
    EXPECT_THROW(tree->AddItem("Lost", 9), Exception);

    // A window made anew holds them all again, with the selection.
    tree->SetItemIndex(greeting);
    tree->RecreateWnd();
    EXPECT_EQ(Shown(tree->Handle()), expected);
    EXPECT_EQ(Find(tree->Handle(), L"Gr\u00fc\u00dfe"), TreeView_GetSelection(tree->Handle()));
    tree->Clear();
    EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(tree->ItemIndex(), -1);
    EXPECT_EQ(changes, 0);
}

TEST_F(TreeViewControl, AClickOrAKeyTellsOfTheUsersChoiceOnceAndTheCodesNotAtAll) {
    tree->SetParent(&form);
    form.Show();
    const int root = tree->AddItem("Form1");
    const int panel = tree->AddItem("Panel1", root);
    tree->AddItem("Button1", panel);
    tree->AddItem("Label1", root);
    tree->SetItemIndex(root);
    EXPECT_EQ(TreeView_GetSelection(tree->Handle()), Find(tree->Handle(), L"Form1"));
    EXPECT_EQ(changes, 0);

    Click(L"Button1");
    EXPECT_EQ(tree->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 0);
    Click(L"Button1"); // the same item again: no change, but a click
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
    Key(VK_DOWN);
    EXPECT_EQ(tree->ItemIndex(), 3);
    EXPECT_EQ(changes, 2);
    Key(VK_HOME);
    EXPECT_EQ(tree->ItemIndex(), root);
    EXPECT_EQ(changes, 3);
    tree->SetItemIndex(panel);
    EXPECT_EQ(TreeView_GetSelection(tree->Handle()), Find(tree->Handle(), L"Panel1"));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(clicks, 1);
}

} // namespace
