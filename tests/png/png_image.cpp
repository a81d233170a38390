/*
 * Reads a whole PNG file into memory, decodes it with stb_image and packs each pixel into one
 * integer; a failure comes back in Fault instead of as an exception.
 */
#include "png_image.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

TPngImage ReadPng(const std::string& path) {
    TPngImage image;
    // Through a wide path, so that a file name in any characters opens.
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    // A file that did not open gives an empty string, which the decoder refuses, so that case ends
    // in Fault too.
    const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()), &image.Width,
                              &image.Height, &channels, 3),
        stbi_image_free);
    // The decoder may have set the size before it failed; zeroes keep it in step with the empty
    // Pixels.
    if (!rgb) {
        image.Fault = stbi_failure_reason();
        image.Width = image.Height = 0;
        return image;
    }
    const std::size_t count = static_cast<std::size_t>(image.Width) * image.Height;
    image.Pixels.reserve(count);
    // The 3 passed to the decoder forces three bytes a pixel, so pixel 2 starts at byte 6; bytes
    // 255, 128, 0 become 0xFF8000.
    for (std::size_t i = 0; i < count; ++i)
        image.Pixels.push_back(rgb.get()[i * 3] << 16 | rgb.get()[i * 3 + 1] << 8 | rgb.get()[i * 3 + 2]);
    return image;
}
