// Screenshots taken inside the program: a window's pixels through GDI, written as PNG.
#pragma once
#include <string>
#include <windows.h>

// Copies what the window shows on the screen (frame included) and writes it to path as PNG;
// an Exception names the call that failed.
void SaveWindowAsPng(HWND window, const std::string& path);
