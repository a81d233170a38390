// The system's colour dialog, as the property grid's colour rows open it.
#pragma once
#include <optional>
#include <windows.h>

// The colour chosen (0x00BBGGRR) starting from colour (a system colour shows as it is drawn now),
// none when cancelled; custom: the dialog's custom colours, kept by the caller. An Exception naming
// ChooseColorW when the dialog fails. The focus goes back where it was.
std::optional<int> AskColour(HWND owner, int colour, COLORREF (&custom)[16]);
