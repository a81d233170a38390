/// @file
/// The image TOpenGLWrelPanel::GrabFrame returns: one frame as OnPaint drew it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

/// A frame read back from the panel's draw buffer: rows from the top, each pixel 0xAARRGGBB
/// (bytes B, G, R, A in memory, as in a 32-bit DIB).
struct TFrameImage {
    int Width = 0;  ///< Pixels per row.
    int Height = 0; ///< Rows.
    /// Width * Height pixels, row after row from the top; empty when no frame was taken.
    std::vector<std::uint32_t> Pixels;

    /// True when the image holds no frame.
    bool Empty() const { return Pixels.empty(); }
    /// The pixel at column `x` of row `y` (0, 0 is the top left); both must lie inside the image.
    std::uint32_t Pixel(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};
