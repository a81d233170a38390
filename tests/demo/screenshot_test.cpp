// The demo's screenshot (written by the demo_runs entry) shows the scene in the panel's area.
#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include "png_image.h"

namespace {

// A property of the form's own block, read from the form text the demo links.
int FormProperty(const std::string& name) {
    std::ifstream in(DEMO_FORM_TEXT);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch match;
    const std::string source = text.str();
    if (!std::regex_search(source, match, std::regex("\n  " + name + " = (\\d+)"))) return -1;
    return std::stoi(match[1]);
}

// The share of a rectangle's pixels that differ from its most common colour.
double ShareNotOfCommonestColour(const TPngImage& image, int left, int top, int right, int bottom) {
    std::map<std::uint32_t, int> counts;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) ++counts[image.At(x, y)];
    int commonest = 0, total = 0;
    for (const auto& [colour, count] : counts) {
        commonest = std::max(commonest, count);
        total += count;
    }
    return total ? 1.0 - static_cast<double>(commonest) / total : 0;
}

} // namespace

TEST(DemoScreenshot, ThePanelAreaShowsTheCubeTheTitleAndTheOverlay) {
    const TPngImage image = ReadPng(DEMO_SCREENSHOT);
    ASSERT_TRUE(image.Fault.empty()) << DEMO_SCREENSHOT << ": " << image.Fault;

    // The panel fills the client area, which the window's frame surrounds: as wide on the left,
    // right and bottom, with the caption on top.
    const int clientWidth = FormProperty("ClientWidth"), clientHeight = FormProperty("ClientHeight");
    ASSERT_GT(clientWidth, 0);
    ASSERT_GT(clientHeight, 0);
    ASSERT_GE(image.Width, clientWidth);
    ASSERT_GE(image.Height, clientHeight);
    const int border = (image.Width - clientWidth) / 2;
    const int panelLeft = border, panelTop = image.Height - border - clientHeight;

    struct Region {
        const char* What;
        double Left, Top, Right, Bottom; // parts of the panel's width and height
        double MinShare;                 // of pixels not of the region's commonest colour
    };
    const Region regions[] = {
        {"the cube in the middle", 0.40, 0.40, 0.60, 0.65, 0.3},
        {"the 3D title along the top", 0.10, 0.08, 0.90, 0.28, 0.08},
        {"the overlay's lines along the bottom", 0.01, 0.80, 0.60, 0.98, 0.04},
    };
    for (const Region& r : regions) {
        const double share = ShareNotOfCommonestColour(image, panelLeft + static_cast<int>(r.Left * clientWidth),
                                                       panelTop + static_cast<int>(r.Top * clientHeight),
                                                       panelLeft + static_cast<int>(r.Right * clientWidth),
                                                       panelTop + static_cast<int>(r.Bottom * clientHeight));
        EXPECT_GE(share, r.MinShare) << r.What;
    }
}
