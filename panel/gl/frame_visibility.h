// Whether a panel's window can be seen, for the frame driver: a frame nobody can see is not drawn.
#pragma once
#include <windows.h>
#include "panel/api/frame_driver.h"

// Driven when the window can be seen, else why not: hidden (it or a parent), its top-level window
// minimised, an empty client area, or wholly covered as far as `dc`'s clip box tells (none
// without a device context).
TFrameState WindowVisibility(HWND window, HDC dc);
