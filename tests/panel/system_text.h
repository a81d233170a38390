// The text a report of a failed system call carries.
#pragma once
#include <windows.h>
#include "rtl/ustring.h"

namespace panel_test {

// Whatever the system says for the code (its wording differs between systems), or the naming of
// the code the panel uses where the system has no text.
String SystemText(DWORD code);
// A report of a failed call: its prefix followed directly by the text for the code.
String Report(const char* prefix, DWORD code);

} // namespace panel_test
