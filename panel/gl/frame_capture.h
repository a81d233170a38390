// A capture asked for by the next paint: the paint takes it once, after OnPaint and before the swap.
#pragma once
#include "panel/api/frame_image.h"

struct TFrameCapture {
    TFrameImage* Target = nullptr;
    bool Taken = false;

    // Reads the current context's draw buffer into Target (sized beforehand), then flips it top-down.
    void Take();
};
