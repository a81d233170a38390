// The design window's component tree: the form at the root, each control under its parent and what
// has no parent under the form; selecting an item selects its component, with Ctrl or Shift adds it.
#include "design_window.h"
#include <algorithm>
#include <utility>
#include "vcl/comctrls.h"
#include "vcl/forms.h"

void TDesignWindow::RefreshTree() {
    std::vector<TComponent*> items;
    std::vector<std::pair<std::string, int>> shown; // each item's text and its parent item
    std::function<void(TComponent*, int)> add = [&](TComponent* c, int parent) {
        const int index = static_cast<int>(items.size());
        items.push_back(c);
        shown.emplace_back(NameOf(c) + ": " + ClassNameOf(c), parent);
        if (auto* container = dynamic_cast<TWinControl*>(c))
            for (int i = 0; i < container->ControlCount(); ++i)
                if (container->Controls(i)->Owner() == &Form()) add(container->Controls(i), index);
    };
    add(&Form(), -1);
    for (int i = 0; i < Form().ComponentCount(); ++i)
        if (!Form().Components(i)->HasParent()) add(Form().Components(i), 0);

    // Made anew only when it changed: a selection made in the tree arrives while the system's tree
    // is still at work on its items.
    TTreeView& tree = *FParts.Tree;
    bool same = items == FTreeItems && static_cast<int>(shown.size()) == tree.Count();
    for (int i = 0; same && i < tree.Count(); ++i) {
        const auto& [text, parent] = shown[static_cast<std::size_t>(i)];
        same = tree.ParentItem(i) == parent && tree.Items(i).ToUtf8() == text;
    }
    if (!same) {
        FTreeItems = std::move(items);
        tree.Clear();
        for (const auto& [text, parent] : shown) tree.AddItem(String(text), parent);
    }
    // The primary is the tree's selected item, the others in bold.
    for (std::size_t i = 0; i < FTreeItems.size(); ++i)
        tree.SetMarked(static_cast<int>(i),
                       FTreeItems[i] != FSelection.Primary() && FSelection.Contains(FTreeItems[i]));
    const auto at = std::find(FTreeItems.begin(), FTreeItems.end(), FSelection.Primary());
    tree.SetItemIndex(at == FTreeItems.end() ? -1 : static_cast<int>(at - FTreeItems.begin()));
}

void TDesignWindow::TreeChosen(TObject*) {
    const int index = FParts.Tree->ItemIndex();
    if (index < 0) return;
    TComponent* chosen = FTreeItems[static_cast<std::size_t>(index)];
    // Ctrl or Shift held: added to the selection, the primary staying first.
    if ((GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0) && chosen != &Form()) {
        std::vector<TComponent*> items = FSelection.Items();
        items.erase(std::remove(items.begin(), items.end(), &Form()), items.end());
        if (std::find(items.begin(), items.end(), chosen) == items.end()) items.push_back(chosen);
        return Select(items);
    }
    Select(chosen);
}
