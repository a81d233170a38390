// The core-profile example's screenshot (written by the core_profile_runs entry): the flat
// triangle where the scene puts it, in the sRGB encoding of its colour; the textured, lit cube in
// the middle.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include "png_image.h"
#include "scene.h"

namespace {

struct TRgb {
    int R, G, B;
};

class CoreProfileScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        FImage = ReadPng(CORE_PROFILE_SCREENSHOT);
        ASSERT_TRUE(FImage.Fault.empty()) << CORE_PROFILE_SCREENSHOT << ": " << FImage.Fault;
        FWidth = FImage.Width;
        FHeight = FImage.Height;
    }
    TRgb At(int x, int y) const {
        const std::uint32_t p = FImage.At(x, y);
        return {static_cast<int>(p >> 16), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
    }
    // The pixel at a point in normalised device coordinates (y up).
    TRgb AtNdc(float x, float y) const {
        return At(std::min(FWidth - 1, static_cast<int>((x + 1) / 2 * FWidth)),
                  std::min(FHeight - 1, static_cast<int>((1 - y) / 2 * FHeight)));
    }

    TPngImage FImage;
    int FWidth = 0, FHeight = 0;
};

// The sRGB transfer function, as the framebuffer applies it to each linear value it stores.
int Encoded(float linear) {
    const float v = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
    return static_cast<int>(std::lround(v * 255));
}

} // namespace

TEST_F(CoreProfileScreenshot, TheTriangleHasItsColourSrgbEncodedWhereItShouldBe) {
    ASSERT_EQ(FWidth, 640);
    ASSERT_EQ(FHeight, 480);
    // Its centre, and the background a little beyond each corner: the triangle is whole, in view.
    float centreX = 0, centreY = 0;
    for (const auto& corner : TMarker::Corners) centreX += corner[0] / 3, centreY += corner[1] / 3;
    for (const auto& corner : TMarker::Corners) {
        const float beyondX = corner[0] + (corner[0] - centreX) / 4, beyondY = corner[1] + (corner[1] - centreY) / 4;
        ASSERT_TRUE(beyondX > -1 && beyondX < 1 && beyondY > -1 && beyondY < 1) << "a corner at the edge of the view";
        EXPECT_LT(AtNdc(beyondX, beyondY).R, 60) << "beyond the corner " << corner[0] << "," << corner[1];
    }
    const TRgb inside = AtNdc(centreX, centreY);
    EXPECT_NEAR(inside.R, Encoded(TMarker::Linear[0]), 1);
    EXPECT_NEAR(inside.G, Encoded(TMarker::Linear[1]), 1);
    EXPECT_NEAR(inside.B, Encoded(TMarker::Linear[2]), 1);
    // Stored linearly, 0.5 would read 128: the encoding is there.
    EXPECT_GT(inside.R, 180);
}

TEST_F(CoreProfileScreenshot, TheMiddleShowsTheTexturedLitCube) {
    int warm = 0, cool = 0, total = 0;
    int coolDarkest = 255, coolBrightest = 0;
    std::set<std::uint32_t> colours;
    for (int y = FHeight * 3 / 10; y < FHeight * 7 / 10; ++y)
        for (int x = FWidth * 3 / 10; x < FWidth * 7 / 10; ++x) {
            const TRgb p = At(x, y);
            ++total;
            colours.insert(static_cast<std::uint32_t>(p.R << 16 | p.G << 8 | p.B));
            if (p.R > p.B + 40) ++warm;
            if (p.B > p.R + 40) {
                ++cool;
                coolDarkest = std::min(coolDarkest, p.B);
                coolBrightest = std::max(coolBrightest, p.B);
            }
        }
    // Both colours of the board's squares.
    EXPECT_GT(warm, total / 8);
    EXPECT_GT(cool, total / 8);
    // Faces turned to and from the light: the same squares in different brightness.
    EXPECT_GT(coolBrightest - coolDarkest, 60);
    EXPECT_GT(colours.size(), 200u);
}
