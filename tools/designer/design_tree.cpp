// The design window's component tree: the form and its components, a click selects.
#include "design_window.h"
#include <algorithm>
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

void TDesignWindow::RefreshTree() {
    FTreeItems.clear();
    FParts.Tree->Clear();
    std::function<void(TComponent*, int)> add = [&](TComponent* c, int depth) {
        FTreeItems.push_back(c);
        FParts.Tree->AddItem(
            String(std::string(static_cast<std::size_t>(depth) * 4, ' ') + NameOf(c) + ": " + c->ClassName()));
        if (auto* container = dynamic_cast<TWinControl*>(c))
            for (int i = 0; i < container->ControlCount(); ++i)
                if (container->Controls(i)->Owner() == &Form()) add(container->Controls(i), depth + 1);
    };
    add(&Form(), 0);
    for (int i = 0; i < Form().ComponentCount(); ++i)
        if (!Form().Components(i)->HasParent()) add(Form().Components(i), 1);
    const auto at = std::find(FTreeItems.begin(), FTreeItems.end(), FSelected);
    FParts.Tree->SetItemIndex(at == FTreeItems.end() ? -1 : static_cast<int>(at - FTreeItems.begin()));
}

void TDesignWindow::TreeChosen(TObject*) {
    const int index = FParts.Tree->ItemIndex();
    if (index >= 0) Select(FTreeItems[static_cast<std::size_t>(index)]);
}
