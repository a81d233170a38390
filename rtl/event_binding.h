// Binding a component's events to the root's handlers by name, as a form designer does.
#pragma once
#include <string>
#include "rtl/component.h"

// Binds the component's event (a published method property by its dotted name: "OnPaint") to the
// root's handler of that name, as the form reader reads "OnPaint = ScenePaint": the root's published
// method when it has one; a root in design mode keeps the name alone when it has none, and the form
// writer writes it back. An empty handler unbinds the event. EReadError names the fault (not an
// event, not an identifier, no such method at run time, a method of another signature); nothing is
// changed then.
void BindEvent(TComponent* root, TComponent* component, const std::string& event, const std::string& handler);

// The name of the handler the event is bound to: the root's method's or the name kept in design
// mode; empty when unbound. EReadError when the component has no such event.
std::string BoundHandler(TComponent* root, const TComponent* component, const std::string& event);
