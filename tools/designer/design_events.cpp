/*
 * Reads a row's handler name from its component, and binds a new one through the form's Set, which
 * routes events to its own Bind.
 */
#include "design_events.h"
#include "designer.h"

std::string HandlerName(const TInspectorRow& row, TComponent*) {
    auto* component = dynamic_cast<TComponent*>(row.Instance);
    return component ? component->HandlerName(row.Path) : std::string();
}

void BindEvent(TDesignForm& form, TComponent* component, const std::string& event, const std::string& handler) {
    if (handler.empty()) component->SetHandlerName(event, "");
    else form.Set(component, event + "=" + handler);
}
