// Exceptions for failed system calls: the call's name and the system's own text for the error.
#pragma once
#include <windows.h>
#include "rtl/exceptions.h"

// "<call> failed: <system text>" for the given error code (GetLastError() by default);
// "<call> failed without an error code" for none.
Exception Win32Error(const char* call, DWORD error = GetLastError());
// The system's text for an error code, without the trailing line break; "error N" when it has none.
String SystemErrorText(DWORD error);
