// Reading components from the text form format.
#pragma once
#include <string>
#include <vector>
#include "rtl/component.h"

// A binding read whose handler the root has no method for.
struct TUnboundHandler {
    std::string Component; // its name (empty for the root's own unnamed events)
    std::string Event;     // the property's dotted name
    std::string Handler;
    int Line;
};

// Fills root (whose class must be the one the text names) with the form's properties and nested
// objects. Every component read carries csLoading and csReading until the whole form is read and its
// references are resolved; then each gets SetLoadingState(false) and Loaded(), nested ones in the
// order they were read and the root last. On bad input: EReadError naming line, column and fault;
// what the read created is freed, the root stays the caller's.
// A root in design mode keeps the name of a handler it has no method for in the component
// (HandlerNames), which the form writer writes back; otherwise such a binding is a read error naming
// the line, the handler, the event and its component. A root in design mode also stands in for a
// root class no registry knows (the application's own form class): its name is kept in the root
// (StoredClassName) for the writer.
void ReadComponentFromText(const std::string& text, TComponent* root);
// The same for a host that runs a form without its application's code: with unbound given, such a
// binding leaves the event unassigned and is listed there in the order read.
void ReadComponentFromText(const std::string& text, TComponent* root, std::vector<TUnboundHandler>* unbound);

// Creates the root by the class name in the text (a registered class) with the given owner and reads
// it; on bad input the root made here is freed too.
TComponent* CreateComponentFromText(const std::string& text, TComponent* owner);

// Applies one setting "Name.Sub = value", written as in the text form format, to instance: the
// value goes through the property's write access; event handlers and component references are
// looked up in root (kept by name in a component, as the reader does, when root is in design mode).
// On bad input: EReadError naming the column and the fault, and nothing set.
void ReadPropertyFromText(const std::string& setting, TObject* instance, TComponent* root);
