// Design mode: what a design host needs to place components as a designer sees them.
#pragma once
#include "vcl/controls.h"

// Creates a component of the class owned by owner, with csDesigning set on it and on every
// component it owns; a control is placed on parent when one is given.
TComponent* CreateDesignComponent(TClass cls, TComponent* owner, TWinControl* parent = nullptr);
