// A capture asked for by the next paint: the paint takes it once, after OnPaint and before the swap.
#pragma once
#include "panel/api/frame_image.h"

class TContextFunctions;

struct TFrameCapture {
    TFrameImage* Target = nullptr;
    bool Taken = false;
    // Whether the panel's context can turn rows top-down as it reads them, once asked; the context
    // goes with the teardown, and so does the answer.
    bool InvertChecked = false;
    bool Invert = false;
    // The state the last capture could not read (then it read no pixels), or null.
    const char* Unread = nullptr;

    // Reads the draw buffer of the current context into Target (sized beforehand), rows top-down;
    // `wgl` is that context's function table.
    void Take(TContextFunctions& wgl);
    void EndRequest() {
        Target = nullptr;
        Taken = false;
        Unread = nullptr;
    }
};
