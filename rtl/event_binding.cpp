#include "rtl/event_binding.h"
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"

namespace {

// The object holding the event's property and the property, or an EReadError naming the fault.
std::pair<TObject*, const TPropInfo*> EventProperty(const TComponent* component, const std::string& event) {
    const auto found = FindPropPath(const_cast<TComponent*>(component), event);
    if (!found.second) throw EReadError(String("unknown event '" + event + "' of " + component->ClassName()));
    if (found.second->Type->Kind != TTypeKind::Method)
        throw EReadError(String("'" + event + "' of " + component->ClassName() + " is not an event"));
    return found;
}

} // namespace

void BindEvent(TComponent* root, TComponent* component, const std::string& event, const std::string& handler) {
    const auto [instance, prop] = EventProperty(component, event);
    if (handler.empty()) {
        prop->Access.SetMethod(instance, TMethod{});
        component->SetHandlerName(event, {});
        return;
    }
    // The reader's own rules: an identifier, the root's method of the event's type, or a kept name.
    ReadPropertyFromText(event + " = " + handler, component, root);
}

std::string BoundHandler(TComponent* root, const TComponent* component, const std::string& event) {
    const auto [instance, prop] = EventProperty(component, event);
    const TMethod method = prop->Access.GetMethod(instance);
    if (!method.Code) return component->HandlerName(event);
    const TMethodEntry* entry = root->ClassType()->FindMethodByCode(method.Code);
    return entry && method.Data == static_cast<void*>(root) ? std::string(entry->Name) : std::string();
}
