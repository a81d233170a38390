/*
 * Checks the rule by which SetPFDFlags settles GDI support against double buffering, and the
 * fields that follow the pixel type and font format setters. Flag sets are plain bit masks here:
 * Assign sends one through the setter and returns what the panel then holds. The outcome depends
 * on the set held before as well as on the one assigned, so the tests control both, with a new
 * panel for each pair or a chain of steps on one panel. No panel gets a parent, so the setters
 * work without a window.
 */
#include <gtest/gtest.h>
#include "panel_access.h"

namespace {

using P = TOpenGLWrelPanel;
using Flags = P::TPFDFlagSet;
// The enumerators are bit positions, so each is shifted to make a mask.
constexpr std::uint16_t G = 1u << P::f_PFD_SUPPORT_GDI;
constexpr std::uint16_t D = 1u << P::f_PFD_DOUBLEBUFFER;
constexpr std::uint16_t kConstructed = P::kConstructedPFDFlags;
constexpr std::uint16_t kAll = P::kPFDFlagElementBits;

std::uint16_t Assign(P& panel, std::uint16_t bits) {
    panel.SetPFDFlags(Flags::FromBits(bits));
    return panel.PFDFlags().Bits();
}

} // namespace

TEST(PFDFlagsRule, EveryAssignedSetKeepsExactlyOneOfGdiAndDoubleBufferAndTheRestUnchanged) {
    // The two starts are the two valid states of the pair: double buffering alone, and GDI support
    // alone.
    for (const std::uint16_t start : {kConstructed, static_cast<std::uint16_t>((kConstructed & ~D) | G)}) {
        // Runs through every combination of the twelve flags, 0 to 0xFFF. The 16-bit counter ends
        // well before it could wrap.
        for (std::uint16_t assigned = 0; assigned <= kAll; ++assigned) {
            P panel(nullptr);
            // The start already has exactly one of the pair, so the setter has to take it
            // unchanged; otherwise the check below would begin from the wrong state.
            ASSERT_EQ(Assign(panel, start), start);
            const std::uint16_t result = Assign(panel, assigned);
            SCOPED_TRACE(testing::Message() << "start " << start << ", assigned " << assigned);
            EXPECT_EQ(result & ~(G | D), assigned & ~(G | D));
            // A set with exactly one of the pair keeps it; otherwise double buffering wins when GDI
            // support was present before, and GDI support wins when it was not.
            const bool exactlyOne = ((assigned & G) != 0) != ((assigned & D) != 0);
            // Starting with double buffering, assigning both or neither gives GDI support;
            // starting with GDI support, it gives double buffering. In both cases the pair flips.
            const std::uint16_t kept = exactlyOne ? (assigned & (G | D)) : ((start & G) ? D : G);
            EXPECT_EQ(result & (G | D), kept);
        }
    }
}

TEST(PFDFlagsRule, NamedTransitions) {
    struct Step {
        const char* what;
        std::uint16_t assigned;
        std::uint16_t expected;
    };
    // Each step starts from the result of the one before.
    const Step steps[] = {
        {"G added to the constructed set", kConstructed | G, (kConstructed & ~D) | G},
        {"D added while G is present", kConstructed | G, kConstructed},
        {"D removed", kConstructed & ~D, (kConstructed & ~D) | G},
        {"G removed", kConstructed & ~D, kConstructed},
        {"empty set without G before", 0, G},
        {"empty set with G before", 0, D},
        {"all twelve without G before", kAll, kAll & ~D},
        {"all twelve with G before", kAll, kAll & ~G},
    };
    P panel(nullptr);
    for (const Step& s : steps) EXPECT_EQ(Assign(panel, s.assigned), s.expected) << s.what;
}

TEST(PFDFlagsRule, BitsAboveTheTwelveElementsNeverEnterTheSet) {
    P panel(nullptr);
    EXPECT_EQ(Assign(panel, 0xF000 | kConstructed), kConstructed);
}

TEST(PanelSetters, CompanionFieldsFollowTheirProperties) {
    using A = TOpenGLWrelPanelAccess;
    P panel(nullptr);
    struct Case {
        int value;
        std::uint8_t pixelType;
        std::int32_t wglFormat;
    };
    // Out-of-range ordinals, assigned from code, map like the second enumerator.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {7, 1, 1}, {-1, 1, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        panel.SetPixelType(static_cast<P::TPFDPixelTypes>(c.value));
        panel.SetFont3D_Format(static_cast<P::TFont3DFormat>(c.value));
        // The property keeps the raw ordinal while the companion field is mapped: 7 reads back as
        // 7, but its field holds 1. The last row returns to 0 to show that the field follows back
        // as well.
        EXPECT_EQ(panel.PixelType(), c.value);
        EXPECT_EQ(A::PFDPixelType(panel), c.pixelType) << c.value;
        EXPECT_EQ(panel.Font3D_Format(), c.value);
        EXPECT_EQ(A::Font3DWglFormat(panel), c.wglFormat) << c.value;
    }
}
