/*
 * Edits an ordered list of component pointers it does not own, in which the order matters:
 * whatever stands at the front is the primary.
 */
#include "design_selection.h"
#include <algorithm>
#include "designer.h"
#include "vcl/controls.h"

bool TDesignSelection::Contains(const TComponent* component) const {
    return std::find(FItems.begin(), FItems.end(), component) != FItems.end();
}

void TDesignSelection::Set(TComponent* component) {
    FItems.clear();
    if (component) FItems.push_back(component);
}

void TDesignSelection::Assign(std::vector<TComponent*> components) {
    FItems.clear();
    // Nulls and repeats are skipped; a repeated component keeps its first place, so A, B, A gives
    // A, B.
    for (TComponent* c : components)
        if (c && !Contains(c)) FItems.push_back(c);
}

void TDesignSelection::Toggle(TComponent* component) {
    // Taking out the first component makes the next one the primary.
    const auto at = std::find(FItems.begin(), FItems.end(), component);
    if (at == FItems.end()) FItems.push_back(component);
    else FItems.erase(at);
}

std::vector<TControl*> TDesignSelection::Controls(const TComponent* root) const {
    std::vector<TControl*> controls;
    for (TComponent* c : FItems)
        if (auto* control = dynamic_cast<TControl*>(c); control && c != root) controls.push_back(control);
    return controls;
}

std::vector<std::string> TDesignSelection::Names() const {
    std::vector<std::string> names;
    for (TComponent* c : FItems) names.push_back(NameOf(c));
    return names;
}
