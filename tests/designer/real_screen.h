// The X screen itself as `xwd -root` takes it: what a user sees, other top-level windows and what
// OpenGL draws in child windows included, not what the program's own capture of a window draws.
#pragma once
#include <cstdint>
#include <functional>
#include <windows.h>
#include <string>
#include "png_image.h"

// Empty with a Fault when xwd cannot be run from here (not under Wine, or no X tools).
TPngImage TakeRealScreen();
// Keeps the screen's part under the window (frame included) as a PNG file; false when it cannot.
bool SaveRealScreenOf(HWND window, const std::string& path);
// Takes the screen until seen holds of it, handling the window's messages between takes (the
// system shows what was drawn after it flushed it); the last take either way.
TPngImage TakeRealScreenUntil(const std::function<bool(const TPngImage&)>& seen, const std::function<void()>& pump);
// The pixel of the screen at a point of a window's client area (Wine without a virtual desktop
// puts windows at their own screen coordinates), 0xRRGGBB; 0xFF000000 outside the picture.
std::uint32_t ScreenPixel(const TPngImage& screen, HWND window, POINT p);
