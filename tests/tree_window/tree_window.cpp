/*
 * Reads a tree window by messages to the window itself, walking from its root through siblings and
 * children, and queues mouse messages for a click on an item.
 */
#include "tree_window.h"
#include <cstring>

namespace {

TTreeWindowItem Read(HWND tree, HTREEITEM item, int depth) {
    // Holds 127 characters and the terminator; longer item text arrives cut.
    wchar_t text[128]{};
    TVITEMW it{};
    it.mask = TVIF_TEXT | TVIF_STATE;
    it.hItem = item;
    it.stateMask = TVIS_EXPANDED;
    it.pszText = text;
    it.cchTextMax = 128;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    return TTreeWindowItem{item, text, depth, (it.state & TVIS_EXPANDED) != 0};
}

void Walk(HWND tree, HTREEITEM item, int depth, bool shownOnly, std::vector<TTreeWindowItem>& out) {
    // Siblings are taken in a loop and children by recursion, so the call depth follows the tree's
    // depth, not its item count.
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        out.push_back(Read(tree, item, depth));
        if (!shownOnly || out.back().Expanded) Walk(tree, TreeView_GetChild(tree, item), depth + 1, shownOnly, out);
    }
}

} // namespace

std::vector<TTreeWindowItem> TreeWindowItems(HWND tree, bool shownOnly) {
    std::vector<TTreeWindowItem> items;
    Walk(tree, TreeView_GetRoot(tree), 0, shownOnly, items);
    return items;
}

bool PostClickOnTreeItem(HWND tree, HTREEITEM item) {
    // Must come first: an item scrolled out of view has no rectangle to ask for.
    TreeView_EnsureVisible(tree, item);
    RECT r{};
    std::memcpy(&r, &item, sizeof item); // the message takes the item in the rectangle it fills
    if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) return false;
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tree, WM_LBUTTONUP, 0, at);
    return true;
}
