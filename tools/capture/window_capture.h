// Screenshots taken inside the program: the form settled on the screen, a window's pixels through
// GDI, written as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>
#include "panel/api/frame_image.h"
#include "vcl/forms.h"

// Pixels a program drew itself (an OpenGL window, which GDI cannot copy), placed over a part of
// the capture at a position in screen coordinates.
struct TPixelOverlay {
    POINT ScreenOrigin;
    TFrameImage Frame;
};

// Copies what the window shows on the screen (frame included), lays the overlays on top in order,
// and writes it to path (UTF-8) as PNG; an Exception names the call that failed, or the file and the
// system's reason it cannot be written.
void SaveWindowAsPng(HWND window, const std::string& path, const std::vector<TPixelOverlay>& overlays = {});

// What the current OpenGL context drew into its draw buffer, width x height, rows from the top:
// read in OnPaint, before the panel presents the frame.
TFrameImage ReadDrawBuffer(int width, int height);

// Lets the form reach the screen and paint everything before a capture.
void SettleForCapture(TForm* form);
