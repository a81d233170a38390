/*
 * Drives a popup menu from a right click to the chosen item, and checks that menu and controls
 * drop their references to each other when one is freed. The menu runs its own message loop and
 * blocks the test meanwhile, so a timer set beforehand supplies the keys from inside that loop.
 * Handlers and timer callback write to one shared list, whose order is the result.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"

namespace {

std::vector<std::string> g_menuEvents;

// Runs inside the menu's own loop: picks the second item with the keyboard.
void CALLBACK ChooseSecondItem(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND menuWindow = FindWindowA("#32768", nullptr);
    g_menuEvents.push_back(menuWindow ? "menu shown" : "no menu window");
    if (!menuWindow) {
        // Without this the menu's loop could go on waiting for input and the test would not
        // return.
        EndMenu();
        return;
    }
    // The first Down highlights First, the second Down moves to Second, and Return chooses it.
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
        PostMessageA(menuWindow, WM_KEYUP, key, 0);
    }
}

struct MenuLog {
    void Popup(TObject*) { g_menuEvents.push_back("OnPopup"); }
    void First(TObject*) { g_menuEvents.push_back("First"); }
    void Second(TObject*) { g_menuEvents.push_back("Second"); }
};

TEST(PopupMenu, ARightClickShowsTheControlsMenuAndFiresTheChosenItem) {
    TForm form(nullptr);
    form.SetBounds(50, 50, 300, 200);
    auto* menu = new TPopupMenu(&form);
    MenuLog log;
    menu->OnPopup = TNotifyEvent::Bind<&MenuLog::Popup>(&log);
    menu->Add("First", TNotifyEvent::Bind<&MenuLog::First>(&log));
    menu->Add("Second", TNotifyEvent::Bind<&MenuLog::Second>(&log));
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetPopupMenu(menu);
    form.Show();
    Application->ProcessMessages();
    // Set before the message is sent, since SendMessageA returns only after the menu has closed.
    SetTimer(nullptr, 0, 50, &ChooseSecondItem);
    POINT at{10, 10};
    ClientToScreen(panel->Handle(), &at);
    SendMessageA(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()), MAKELPARAM(at.x, at.y));
    EXPECT_EQ(g_menuEvents, (std::vector<std::string>{"OnPopup", "menu shown", "Second"}));
    EXPECT_EQ(menu->PopupComponent(), panel);
    // Freed with its owner, the menu leaves no reference behind.
    delete menu;
    EXPECT_EQ(panel->PopupMenu(), nullptr);
}

TEST(PopupMenu, ReferencesAcrossOwnersAreClearedWhenEitherSideIsFreed) {
    TForm form(nullptr);
    auto* menu = new TPopupMenu(nullptr); // not the form's
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetPopupMenu(menu);
    // Now each refers to the other, though neither owns the other.
    menu->SetPopupComponent(panel);
    auto* other = new TPanel(&form);
    other->SetPopupMenu(menu);
    delete panel;
    EXPECT_EQ(menu->PopupComponent(), nullptr);
    delete menu;
    EXPECT_EQ(other->PopupMenu(), nullptr);
}

} // namespace
