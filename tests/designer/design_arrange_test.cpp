// The align, space, size and centre commands' geometry: the primary (first) stays, the others follow it.
#include <gtest/gtest.h>
#include <vector>
#include "design_arrange.h"

namespace {

using TBounds = std::vector<std::vector<int>>; // left, top, right, bottom each

TBounds Of(const std::vector<RECT>& rects) {
    TBounds out;
    for (const RECT& r : rects)
        out.push_back(
            {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom)});
    return out;
}

TEST(Arrangement, EachFollowsThePrimary) {
    // The primary 10,10 40x20; the others apart, of other sizes.
    const std::vector<RECT> start{{10, 10, 50, 30}, {100, 60, 120, 100}, {30, 150, 90, 160}};
    const struct {
        TArrangement Arrangement;
        TBounds Expected;
    } cases[] = {
        {TArrangement::Lefts, {{10, 10, 50, 30}, {10, 60, 30, 100}, {10, 150, 70, 160}}},
        {TArrangement::Rights, {{10, 10, 50, 30}, {30, 60, 50, 100}, {-10, 150, 50, 160}}},
        {TArrangement::Tops, {{10, 10, 50, 30}, {100, 10, 120, 50}, {30, 10, 90, 20}}},
        {TArrangement::Bottoms, {{10, 10, 50, 30}, {100, -10, 120, 30}, {30, 20, 90, 30}}},
        {TArrangement::HorizontalCentres, {{10, 10, 50, 30}, {20, 60, 40, 100}, {0, 150, 60, 160}}},
        {TArrangement::VerticalCentres, {{10, 10, 50, 30}, {100, 0, 120, 40}, {30, 15, 90, 25}}},
        {TArrangement::SameWidth, {{10, 10, 50, 30}, {100, 60, 140, 100}, {30, 150, 70, 160}}},
        {TArrangement::SameHeight, {{10, 10, 50, 30}, {100, 60, 120, 80}, {30, 150, 90, 170}}},
        {TArrangement::SameSize, {{10, 10, 50, 30}, {100, 60, 140, 80}, {30, 150, 70, 170}}},
        {TArrangement::CentreInParent, {{80, 90, 120, 110}, {90, 80, 110, 120}, {70, 95, 130, 105}}},
        // Across: the leftmost and the rightmost stay; they overlap by 10, five in each gap.
        {TArrangement::SpaceAcross, {{10, 10, 50, 30}, {100, 60, 120, 100}, {45, 150, 105, 160}}},
        // Down: from 10 to 160, 70 used, two gaps of 40.
        {TArrangement::SpaceDown, {{10, 10, 50, 30}, {100, 70, 120, 110}, {30, 150, 90, 160}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Arrangement));
        EXPECT_EQ(Of(Arranged(c.Arrangement, start, SIZE{200, 200})), c.Expected);
    }
}

TEST(Arrangement, TooFewAreLeftAsTheyAre) {
    const std::vector<RECT> one{{10, 10, 50, 30}}, two{{10, 10, 50, 30}, {100, 60, 120, 100}};
    EXPECT_EQ(Of(Arranged(TArrangement::Lefts, one, SIZE{200, 200})), Of(one));
    EXPECT_EQ(Of(Arranged(TArrangement::SpaceAcross, two, SIZE{200, 200})), Of(two));
}

} // namespace
