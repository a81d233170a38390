/*
 * Turns a window into a PNG and reads OpenGL frames back for use as overlays. SaveWindowAsPng
 * copies the window through GDI into a 32-bit bitmap, converts it to RGBA, pastes the overlays
 * over it, encodes in memory and writes the file last. ReadDrawBuffer produces a top-down frame in
 * the pixel layout the overlay loop unpacks, and needs the OpenGL context current.
 */
#include "window_capture.h"
#include <algorithm>
#include <cstdint>
#include <vector>
#include <GL/gl.h>
#include "rtl/exceptions.h"
#include "vcl/file_bytes.h"
#include "vcl/win32_error.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {
// The device contexts and the bitmap of one capture, released on every path.
struct Capture {
    // Handles stay null until acquired, so a throw halfway releases just what exists. The order
    // matters: the bitmap must be deselected before it can be deleted.
    HWND window;
    HDC source = nullptr, memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    ~Capture() {
        if (previous) SelectObject(memory, previous);
        if (bitmap) DeleteObject(bitmap);
        if (memory) DeleteDC(memory);
        if (source) ReleaseDC(window, source);
    }
};
} // namespace

void SaveWindowAsPng(HWND window, const std::string& path, const std::vector<TPixelOverlay>& overlays) {
    RECT r;
    if (!GetWindowRect(window, &r)) throw Win32Error("GetWindowRect");
    const int width = r.right - r.left, height = r.bottom - r.top;
    Capture capture{window};
    capture.source = GetWindowDC(window);
    if (!capture.source) throw Win32Error("GetWindowDC");
    capture.memory = CreateCompatibleDC(capture.source);
    if (!capture.memory) throw Win32Error("CreateCompatibleDC");
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows, as PNG stores them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    capture.bitmap = CreateDIBSection(capture.memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!capture.bitmap) throw Win32Error("CreateDIBSection");
    capture.previous = SelectObject(capture.memory, capture.bitmap);
    if (!BitBlt(capture.memory, 0, 0, width, height, capture.source, 0, 0, SRCCOPY)) throw Win32Error("BitBlt");
    // GDI may batch calls; the copy has to be finished before the bits are read directly.
    GdiFlush();
    // BGRX to RGBA.
    const auto* bgrx = static_cast<const std::uint8_t*>(bits);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = bgrx[i + 2];
        rgba[i + 1] = bgrx[i + 1];
        rgba[i + 2] = bgrx[i];
        // The fourth byte of a BI_RGB pixel carries no alpha, so the image is made opaque here.
        rgba[i + 3] = 255;
    }
    for (const TPixelOverlay& overlay : overlays) {
        const TFrameImage& frame = overlay.Frame;
        // From screen to window coordinates: an origin of (48, 71) with the window at (40, 40)
        // gives left 8, top 31.
        const int left = overlay.ScreenOrigin.x - r.left, top = overlay.ScreenOrigin.y - r.top;
        for (int y = 0; y < frame.Height; ++y)
            for (int x = 0; x < frame.Width; ++x) {
                const int tx = left + x, ty = top + y;
                // Overlay pixels beyond the window are dropped; writing them would run outside
                // rgba or wrap into another row.
                if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
                const std::uint32_t argb = frame.Pixel(x, y);
                // With width 100, the pixel at (5, 2) starts at byte (2 * 100 + 5) * 4 = 820.
                std::uint8_t* to = &rgba[(static_cast<std::size_t>(ty) * width + tx) * 4];
                to[0] = static_cast<std::uint8_t>(argb >> 16);
                to[1] = static_cast<std::uint8_t>(argb >> 8);
                to[2] = static_cast<std::uint8_t>(argb);
            }
    }
    std::string png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // string through context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
        throw Exception(String("cannot encode the screenshot ") + String(path) + String(" as PNG"));
    // Written by wide path, so that a failure says the system's reason.
    WriteFileBytes(String(path), png, "screenshot");
}

TFrameImage ReadDrawBuffer(int width, int height) {
    TFrameImage image;
    // An empty image tells the caller there was nothing to read.
    if (width <= 0 || height <= 0) return image;
    image.Width = width;
    image.Height = height;
    image.Pixels.resize(static_cast<std::size_t>(width) * height);
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    // Reads the buffer being drawn to, so a double-buffered frame can be fetched before its swap.
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes form 0xAARRGGBB in a little-endian 32-bit pixel. The flip below leaves the middle
    // row of an odd height in place.
    glReadPixels(0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, image.Pixels.data());
    // OpenGL's rows start at the bottom.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(image.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * width,
                         image.Pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
                         image.Pixels.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width);
    return image;
}
