// A SysTreeView32 window's items as the window itself holds them, and a user's click on one.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>

struct TTreeWindowItem {
    HTREEITEM Handle;
    std::wstring Text;
    int Depth; // 0 at the root
    bool Expanded;
};

// Depth first; with shownOnly, only the items shown (a collapsed parent hides its children).
std::vector<TTreeWindowItem> TreeWindowItems(HWND tree, bool shownOnly);

// Scrolls to the item and queues a press and a release on its text together, as the system
// queues a click (the tree follows a press in a loop of its own until the release comes); false
// when the item has no place on the screen.
bool PostClickOnTreeItem(HWND tree, HTREEITEM item);
