// What is selected on the designed form, in the order it was selected: the first is the primary,
// the reference of the align commands and the one the diagnostics show. The surface, the tree,
// the property grid, the overlay and the diagnostics all read this one object.
#pragma once
#include <string>
#include <vector>
#include "rtl/component.h"

class TControl;

class TDesignSelection {
public:
    const std::vector<TComponent*>& Items() const { return FItems; }
    // The first selected, or null when nothing is.
    TComponent* Primary() const { return FItems.empty() ? nullptr : FItems.front(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    bool Contains(const TComponent* component) const;
    // Just that one (null: nothing).
    void Set(TComponent* component);
    void Assign(std::vector<TComponent*> components);
    // Added at the end when it was not selected, taken out when it was.
    void Toggle(TComponent* component);
    void Clear() { FItems.clear(); }
    // The selected controls other than root (the form), primary first.
    std::vector<TControl*> Controls(const TComponent* root) const;
    // The names of what is selected, to find it again in a form read anew.
    std::vector<std::string> Names() const;

private:
    std::vector<TComponent*> FItems;
};
