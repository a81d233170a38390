/*
 * Creates components in design mode and offers window messages to a single hook. The hook and its
 * context are shared by the whole program: setting a new pair replaces the old one, and a null
 * hook ends the interception.
 */
#include "vcl/design.h"
#include "rtl/exceptions.h"
#include "vcl/messages.h"

TComponent* CreateDesignComponent(TClass cls, TComponent* owner, TWinControl* parent) {
    if (!cls || !cls->Create)
        throw Exception(String("Cannot create a component of class ") + String(cls ? cls->Name : "nil"));
    TComponent* component = cls->Create(owner);
    try {
        // Set before SetParent, so the control is already in design mode when it is placed.
        component->SetDesigning(true);
        if (auto* control = dynamic_cast<TControl*>(component); control && parent) control->SetParent(parent);
    } catch (...) {
        // Not placed, so not the designer's: nothing of it stays behind.
        delete component;
        throw;
    }
    return component;
}

namespace {
TDesignMessageHook g_hook = nullptr;
void* g_hookContext = nullptr;
} // namespace

void SetDesignMessageHook(TDesignMessageHook hook, void* context) {
    g_hook = hook;
    g_hookContext = context;
}

bool DesignMessage(TWinControl* control, TMessage& message) {
    return g_hook && control->ComponentState().Contains(csDesigning) && g_hook(g_hookContext, control, message);
}
