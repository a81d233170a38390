// A capture asked for by the next paint: the paint takes it once, after OnPaint and before the swap.
#pragma once
#include <windows.h>
#include "panel/api/frame_image.h"

class TWglFunctions;

struct TFrameCapture {
    TFrameImage* Target = nullptr;
    bool Taken = false;
    // Whether the context last asked (by its handle) can turn rows top-down as it reads them.
    HGLRC InvertCheckedFor = nullptr;
    bool Invert = false;

    // Reads the draw buffer of `context`, the current one, into Target (sized beforehand), rows
    // top-down; `wgl` is that context's function table.
    void Take(HGLRC context, TWglFunctions& wgl);
    void EndRequest() {
        Target = nullptr;
        Taken = false;
    }
};
