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
// What the panel reports after a creation failed, behind the failed call's own report.
inline const String kCreateFailed = "Open GL Context Create Failed";

} // namespace panel_test
