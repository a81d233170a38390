// Screenshots taken inside the program: a window's pixels through GDI, written as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

// Pixels a program drew itself (an OpenGL window, which GDI cannot copy), placed over a part of
// the capture: RGBA rows from the top, at a position in screen coordinates.
struct TPixelOverlay {
    POINT ScreenOrigin;
    int Width, Height;
    std::vector<std::uint8_t> Rgba;
};

// Copies what the window shows on the screen (frame included), lays the overlay (if any) on top,
// and writes it to path as PNG; an Exception names the call that failed.
void SaveWindowAsPng(HWND window, const std::string& path, const TPixelOverlay* overlay = nullptr);
