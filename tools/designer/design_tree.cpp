// The design window's component tree: the form at the root, each control under its parent and what
// has no parent under the form; selecting an item selects its component, with Ctrl or Shift adds it.
#include "design_tree.h"
#include <algorithm>
#include <string>
#include <utility>
#include "design_selection.h"
#include "designer.h"
#include "vcl/comctrls.h"
#include "vcl/forms.h"

TDesignTree::TDesignTree(TWinControl* host, const TDesignSelection& selection,
                         std::function<void(std::vector<TComponent*>)> select)
    : FSelection(selection), FSelect(std::move(select)), FView(new TTreeView(host)) {
    FView->SetParent(host);
    FView->OnChange = TNotifyEvent::Bind<&TDesignTree::Chosen>(this);
    // The primary's item clicked again while several are selected: that one alone.
    FView->OnClick = TNotifyEvent::Bind<&TDesignTree::Chosen>(this);
}

void TDesignTree::Refresh(TForm& form) {
    std::vector<TComponent*> items;
    std::vector<std::pair<std::string, int>> shown; // each item's text and its parent item
    std::function<void(TComponent*, int)> add = [&](TComponent* c, int parent) {
        const int index = static_cast<int>(items.size());
        items.push_back(c);
        shown.emplace_back(NameOf(c) + ": " + ClassNameOf(c), parent);
        if (auto* container = dynamic_cast<TWinControl*>(c))
            for (int i = 0; i < container->ControlCount(); ++i)
                if (container->Controls(i)->Owner() == &form) add(container->Controls(i), index);
    };
    add(&form, -1);
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (!form.Components(i)->HasParent()) add(form.Components(i), 0);

    // Made anew only when it changed: a selection made in the tree arrives while the system's tree
    // is still at work on its items.
    TTreeView& tree = *FView;
    bool same = items == FItems && static_cast<int>(shown.size()) == tree.Count();
    for (int i = 0; same && i < tree.Count(); ++i) {
        const auto& [text, parent] = shown[static_cast<std::size_t>(i)];
        same = tree.ParentItem(i) == parent && tree.Items(i).ToUtf8() == text;
    }
    if (!same) {
        FItems = std::move(items);
        tree.Clear();
        for (const auto& [text, parent] : shown) tree.AddItem(String(text), parent);
    }
    // The primary is the tree's selected item, the others in bold.
    for (std::size_t i = 0; i < FItems.size(); ++i)
        tree.SetMarked(static_cast<int>(i), FItems[i] != FSelection.Primary() && FSelection.Contains(FItems[i]));
    const auto at = std::find(FItems.begin(), FItems.end(), FSelection.Primary());
    tree.SetItemIndex(at == FItems.end() ? -1 : static_cast<int>(at - FItems.begin()));
}

void TDesignTree::Chosen(TObject*) {
    const int index = FView->ItemIndex();
    if (index < 0) return;
    TComponent* chosen = FItems[static_cast<std::size_t>(index)];
    // Ctrl or Shift held: added to the selection, the primary staying first.
    TComponent* form = FItems.front();
    if ((GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0) && chosen != form) {
        std::vector<TComponent*> items = FSelection.Items();
        items.erase(std::remove(items.begin(), items.end(), form), items.end());
        if (std::find(items.begin(), items.end(), chosen) == items.end()) items.push_back(chosen);
        return FSelect(items);
    }
    FSelect({chosen});
}
