// Decisions the rendering context draws from pixel format descriptors.
#pragma once
#include <windows.h>

// The paint cycle swaps buffers when the composed request asked for double buffering, whatever
// format the system picked for it.
bool RequestsDoubleBuffer(const PIXELFORMATDESCRIPTOR& composed);
// Only the format as the system describes it decides whether a logical palette is needed.
bool NeedsPalette(const PIXELFORMATDESCRIPTOR& described);
