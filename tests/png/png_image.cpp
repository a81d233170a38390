#include "png_image.h"
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

TPngImage ReadPng(const std::string& path) {
    TPngImage image;
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
        stbi_load(path.c_str(), &image.Width, &image.Height, &channels, 3), stbi_image_free);
    if (!rgb) {
        image.Fault = stbi_failure_reason();
        image.Width = image.Height = 0;
        return image;
    }
    const std::size_t count = static_cast<std::size_t>(image.Width) * image.Height;
    image.Pixels.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        image.Pixels.push_back(rgb.get()[i * 3] << 16 | rgb.get()[i * 3 + 1] << 8 | rgb.get()[i * 3 + 2]);
    return image;
}
