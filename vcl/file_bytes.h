// Whole files by wide path (any file name opens), each failure named with the system's reason.
#pragma once
#include <string>
#include "rtl/exceptions.h"

// The file's bytes. EReadError "Cannot open <what> <path>: <system text>" (or read).
std::string ReadFileBytes(const String& path, const char* what);
// Replaces the file's content with bytes: written to a file beside it first and moved over it, so
// that a failed write leaves the file as it was. EWriteError "Cannot write <what> <path>: <system
// text>".
void WriteFileBytes(const String& path, const std::string& bytes, const char* what);
