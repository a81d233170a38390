// The system clipboard's Unicode text, which the design window's cut, copy and paste exchange
// with other programs (another design window, a text editor). A failure is a Win32Error naming
// the call.
#pragma once
#include <string>
#include <windows.h>

// Replaces what the clipboard holds with the UTF-8 text, its line ends made CR LF.
void PutClipboardText(HWND owner, const std::string& text);
// The clipboard's text as UTF-8 with LF line ends; empty when it holds none.
std::string ClipboardText(HWND owner);
