// The design window's component tree pane: the form's components as a tree, showing the selection
// and reporting the one a user chooses in it.
#pragma once
#include <functional>
#include <vector>

class TComponent;
class TDesignSelection;
class TForm;
class TObject;
class TTreeView;
class TWinControl;

class TDesignTree {
public:
    // Its tree is made on the host, which lays it out; select: told the selection chosen in the tree.
    TDesignTree(TWinControl* host, const TDesignSelection& selection,
                std::function<void(std::vector<TComponent*>)> select);
    TDesignTree(const TDesignTree&) = delete;
    TDesignTree& operator=(const TDesignTree&) = delete;

    TTreeView* View() const { return FView; }
    // Shows the form's components, and the selection in them.
    void Refresh(TForm& form);

private:
    void Chosen(TObject*);

    const TDesignSelection& FSelection;
    std::function<void(std::vector<TComponent*>)> FSelect;
    TTreeView* FView;
    std::vector<TComponent*> FItems; // each item's component, the form first
};
