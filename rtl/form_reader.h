// Reading components from the text form format.
#pragma once
#include <string>
#include "rtl/component.h"

// Fills root (whose class must be the one the text names) with the form's properties and nested
// objects. Every component read carries csLoading and csReading until the whole form is read and its
// references are resolved; then each gets SetLoadingState(false) and Loaded(), nested ones in the
// order they were read and the root last. On bad input: EReadError naming line, column and fault;
// what the read created is freed, the root stays the caller's.
void ReadComponentFromText(const std::string& text, TComponent* root);

// Creates the root by the class name in the text (a registered class) with the given owner and reads
// it; on bad input the root made here is freed too.
TComponent* CreateComponentFromText(const std::string& text, TComponent* owner);

// Applies one setting "Name.Sub = value", written as in the text form format, to instance: the
// value goes through the property's write access; event handlers and component references are
// looked up in root. On bad input: EReadError naming the column and the fault, and nothing set.
void ReadPropertyFromText(const std::string& setting, TObject* instance, TComponent* root);
