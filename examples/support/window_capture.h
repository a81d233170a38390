// Screenshots taken inside the program: a window's pixels through GDI, written as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>
#include "panel/api/frame_image.h"

// Pixels a program drew itself (an OpenGL window, which GDI cannot copy), placed over a part of
// the capture at a position in screen coordinates.
struct TPixelOverlay {
    POINT ScreenOrigin;
    TFrameImage Frame;
};

// Copies what the window shows on the screen (frame included), lays the overlays on top in order,
// and writes it to path as PNG; an Exception names the call that failed.
void SaveWindowAsPng(HWND window, const std::string& path, const std::vector<TPixelOverlay>& overlays = {});
