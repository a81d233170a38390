// Events in the designer: handlers are names the form keeps and writes (OnPaint = ScenePaint).
#pragma once
#include <string>
#include "design_inspector.h"

class TDesignForm;

// The handler's name bound to the row's event, or empty.
std::string HandlerName(const TInspectorRow& row, TComponent* root);
// Binds the event of the component to the handler's name through the form reader; an empty
// handler unbinds it. An Exception names a handler that is no identifier.
void BindEvent(TDesignForm& form, TComponent* component, const std::string& event, const std::string& handler);
