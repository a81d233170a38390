// A PNG file's pixels, as the tests of the programs' screenshots read them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TPngImage {
    int Width = 0, Height = 0;
    // 0xRRGGBB each, rows from the top.
    std::vector<std::uint32_t> Pixels;
    // Why the file could not be read; empty when it was.
    std::string Fault;

    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// The file at the UTF-8 path.
TPngImage ReadPng(const std::string& path);
