// Design mode: what a design host needs to place components as a designer sees them.
#pragma once
#include "vcl/controls.h"

// Creates a component of the class owned by owner, with csDesigning set on it and on every
// component it owns; a control is placed on parent when one is given.
TComponent* CreateDesignComponent(TClass cls, TComponent* owner, TWinControl* parent = nullptr);

// A design host sees the messages of the controls in design mode before they do: the hook returns
// true for a message it handled (a click on a designed control selects it rather than clicking it).
using TDesignMessageHook = bool (*)(void* context, TWinControl* control, TMessage& message);
void SetDesignMessageHook(TDesignMessageHook hook, void* context);
// Called by the window procedure for each message; false when no hook took it.
bool DesignMessage(TWinControl* control, TMessage& message);
