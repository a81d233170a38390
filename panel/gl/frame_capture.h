// A frame read back from the buffer OnPaint drew into, before it is presented.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>

// Rows from the top; each pixel 0xAARRGGBB (bytes B, G, R, A in memory, as a 32-bit DIB).
struct TFrameImage {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;

    bool Empty() const { return Pixels.empty(); }
    std::uint32_t Pixel(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// A capture asked for by the next paint: the paint takes it once, after OnPaint and before the swap.
struct TFrameCapture {
    TFrameImage* Target = nullptr;
    bool Taken = false;
    // Whether the context last asked (by its handle) can turn rows top-down as it reads them.
    HGLRC InvertCheckedFor = nullptr;
    bool Invert = false;

    // Reads the current context's draw buffer into Target (sized beforehand), rows top-down.
    void Take();
    void EndRequest() {
        Target = nullptr;
        Taken = false;
    }
};
