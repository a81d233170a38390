// Formats beyond the descriptor through wglChoosePixelFormatARB, with the sample-count ladder.
#include <gtest/gtest.h>
#include "gl_readback.h"
#include "panel_rig.h"
#include "rtl/exceptions.h"
#include "tests/support/extension_functions.h"

namespace {

using panel_test::FormatAttribute;
using panel_test::GlInteger;
using panel_test::PanelModule;
using panel_test::PanelRig;
using panel_test::Report;
using A = TOpenGLWrelPanelAccess;
using Attr = TOpenGLAttribute;

// Tests put a request like this on the panel, let the rig create the window, then compare the
// format the window really has with what the panel's context report says. The request must be set
// before MakeWindow, because the format is chosen during creation. Some tests replace
// wglChoosePixelFormatARB or make a class registration fail, to follow the way back to the choice
// by descriptor. Fields not set here keep the defaults of TOpenGLFormatRequest.
TOpenGLFormatRequest StencilSrgbSamples(int samples) {
    TOpenGLFormatRequest request;
    request.StencilBits = 8;
    request.SRGB = true;
    request.Samples = samples;
    return request;
}

} // namespace

TEST(FormatRequest, StencilSrgbAndSamplesAreObtainedAndReported) {
    struct Case {
        const char* what;
        bool coreContext;
    };
    // The host's few lines: a 4.5 core debug context with 8 stencil bits, sRGB and 4 samples.
    const Case cases[] = {{"compatibility context", false}, {"4.5 core debug context", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        if (c.coreContext) rig.panel->SetContextRequest({4, 5, TOpenGLProfile::Core, true});
        rig.panel->SetFormatRequest(StencilSrgbSamples(4));
        rig.MakeWindow();
        // errors[0] is evaluated only when the assertion fails, and then the list has at least one
        // entry.
        ASSERT_TRUE(rig.errors.empty()) << rig.errors[0].ToUtf8();
        const HDC dc = rig.panel->DC();
        // The device context and the current context are asked directly first, so that the report
        // below is checked against the system and not just against itself.
        EXPECT_EQ(FormatAttribute(dc, WGL_STENCIL_BITS_ARB), 8);
        EXPECT_EQ(FormatAttribute(dc, WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB), 1);
        EXPECT_EQ(FormatAttribute(dc, WGL_SAMPLES_ARB), 4);
        EXPECT_EQ(GlInteger(GL_SAMPLES), 4);
        // The search's own format went to the panel's window, no ordinary choice after it.
        EXPECT_EQ(rig.choosePixelFormat.CallCount(), 1u);
        // The samples came from the request, and that must not switch on the panel's separate
        // MultiSample property.
        EXPECT_FALSE(rig.panel->MultiSample());
        const TOpenGLContextReport& report = rig.panel->ContextReport();
        EXPECT_TRUE(report.FormatByARB);
        EXPECT_EQ(report.PixelFormat, GetPixelFormat(dc));
        for (const Attr a : {Attr::Stencil, Attr::SRGB, Attr::Samples}) {
            SCOPED_TRACE(TOpenGLContextReport::AttributeName(a));
            EXPECT_FALSE(report[a].Differs());
        }
        EXPECT_EQ(report[Attr::Stencil].Obtained, 8);
        EXPECT_EQ(report[Attr::Samples].Obtained, 4);
        EXPECT_TRUE(panel_test::Contains(report.Summary(), "4x MSAA, sRGB"));
        EXPECT_TRUE(panel_test::Contains(report.Summary(), "stencil 8"));
        // Compared as a whole value, so any flag besides the debug bit fails, and the
        // compatibility context must have none.
        EXPECT_EQ(report.ContextFlags, c.coreContext ? GL_CONTEXT_FLAG_DEBUG_BIT : 0);
    }
}

TEST(FormatRequest, SampleCountsStepDownToOneTheDeviceHas) {
    // This device has only 0 and 4 samples.
    struct Case {
        int asked;
        int obtained;
        const char* step;
    };
    // The search halves its way down. From 8 the next count is 4, which this device has. From 2 it
    // goes straight to 0, since 1 is not tried. A count found at once must leave no step behind.
    const Case cases[] = {
        {8, 4, "no format with 8 samples: 4 taken"},
        {2, 0, "no format with 2 samples: 0 taken"},
        {4, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        PanelRig rig;
        TOpenGLFormatRequest request;
        request.Samples = c.asked;
        rig.panel->SetFormatRequest(request);
        rig.MakeWindow();
        EXPECT_TRUE(rig.errors.empty());
        EXPECT_EQ(FormatAttribute(rig.panel->DC(), WGL_SAMPLES_ARB), c.obtained);
        const TOpenGLContextReport& report = rig.panel->ContextReport();
        EXPECT_EQ(report[Attr::Samples].Asked, c.asked);
        EXPECT_EQ(report[Attr::Samples].Obtained, c.obtained);
        const bool hasStep =
            std::find(report.Steps.begin(), report.Steps.end(), String(c.step ? c.step : "")) != report.Steps.end();
        EXPECT_EQ(hasStep, c.step != nullptr);
        // A lower count is put down to the device not offering the one asked for, and an exact
        // match carries no reason.
        EXPECT_EQ(report[Attr::Samples].Reason, c.step ? TOpenGLDifference::NotOffered : TOpenGLDifference::None);
        if (c.step) {
            EXPECT_TRUE(panel_test::Contains(report.Text(), "samples " + std::to_string(c.asked) + " -> " +
                                                                std::to_string(c.obtained) +
                                                                ": no format on this device offers it"));
        }
    }
}

// Both cases must still end with a rendering context. They differ in what is told: a missing query
// is only a step in the report, while a refused class is an error and leaves no step.
TEST(FormatRequest, WithoutTheArbQueryOrTheProbeTheDescriptorChooses) {
    struct Case {
        const char* what;
        bool refuseClass;
        std::vector<String> errors;
        std::vector<String> steps;
    };
    const Case cases[] = {
        {"the driver lacks the query", false, {}, {"no wglChoosePixelFormatARB: the descriptor chooses the format"}},
        {"the probe's class is refused", true, {Report("RegisterClass:", ERROR_NOT_ENOUGH_MEMORY)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        // The null entry makes the lookup of this function come back empty, as with a driver that
        // does not have it.
        hooks::ExtensionFunctions ext(PanelModule(), {{"wglChoosePixelFormatARB", nullptr}});
        WREL_HOOK(RegisterClassExA) registerClass(PanelModule(), "user32.dll");
        if (c.refuseClass) registerClass.FailCall(1, 0, ERROR_NOT_ENOUGH_MEMORY);
        rig.panel->SetFormatRequest(StencilSrgbSamples(4));
        rig.MakeWindow();
        EXPECT_EQ(rig.errors, c.errors);
        EXPECT_NE(A::RC(*rig.panel), nullptr);
        // Whichever way the probe ended, no window of its class may remain.
        EXPECT_EQ(FindWindowA("MultiSampleOpenGLClass", nullptr), nullptr);
        // The panel's own ordinary choice, after the probe's when there was a probe.
        EXPECT_EQ(rig.choosePixelFormat.CallCount(), c.refuseClass ? 1u : 2u);
        const TOpenGLContextReport& report = rig.panel->ContextReport();
        EXPECT_FALSE(report.FormatByARB);
        EXPECT_EQ(report.Steps, c.steps);
        EXPECT_EQ(report[Attr::Stencil].Asked, 8);
        // Compared with the panel's own descriptor and not with 8, because the ordinary choice is
        // free to give another number of stencil bits.
        EXPECT_EQ(report[Attr::Stencil].Obtained, A::PFD(*rig.panel).cStencilBits);
    }
}

TEST(FormatRequest, ANegativeCountIsRefusedByName) {
    TOpenGLWrelPanel panel(nullptr);
    TOpenGLFormatRequest request;
    request.DepthBits = -8;
    try {
        // The setter throws at once, before any window exists, so the report must still say that
        // creation has not started. FAIL is reached only if the value was accepted.
        panel.SetFormatRequest(request);
        FAIL() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "SetFormatRequest: DepthBits is -8, not a count (0 or more) or FromProperties");
    }
    EXPECT_EQ(panel.ContextReport().Reached, TOpenGLCreationStage::NotStarted);
}

namespace {

// The sample counts the search asked wglChoosePixelFormatARB for, none of which it finds.
std::vector<int> gAskedSamples;

// The attribute list is made of name and value pairs closed by a 0 name, hence the step of 2. A
// plain function pointer cannot carry captured state, so the counts go into a global.
BOOL WINAPI ChooseNothing(HDC, const int* attributes, const FLOAT*, UINT, int*, UINT* count) {
    for (const int* a = attributes; a[0] != 0; a += 2)
        if (a[0] == WGL_SAMPLES_ARB) gAskedSamples.push_back(a[1]);
    *count = 0;
    return FALSE;
}

} // namespace

// A count no format can hold ends in a bounded search: the count, each power of two below it
// (the highest 2^30), none; then the descriptor chooses.
TEST(FormatRequest, AHostileSampleCountEndsInABoundedLadder) {
    // The first is 2^30 + 1, just above the highest power of two an int can hold, and the second
    // is the largest int.
    for (const int samples : {1073741825, 2147483647}) {
        SCOPED_TRACE(samples);
        // The global outlives each round, so the counts of the round before have to go.
        gAskedSamples.clear();
        PanelRig rig;
        hooks::ExtensionFunctions ext(PanelModule(), {{"wglChoosePixelFormatARB", hooks::AsProc(&ChooseNothing)}});
        TOpenGLFormatRequest request;
        request.Samples = samples;
        rig.panel->SetFormatRequest(request);
        rig.MakeWindow();
        std::vector<int> ladder{samples};
        // Bits 30 to 1 give 1073741824 down to 2. With the asked count in front and 0 at the end
        // that makes 32 queries, whichever of the two counts was asked.
        for (int bit = 30; bit >= 1; --bit) ladder.push_back(1 << bit);
        ladder.push_back(0);
        EXPECT_EQ(gAskedSamples, ladder);
        EXPECT_TRUE(rig.errors.empty());
        // Finding nothing is not an error: the descriptor's format still takes the creation
        // through to a current context.
        EXPECT_EQ(rig.panel->ContextReport().Reached, TOpenGLCreationStage::ContextCurrent);
        EXPECT_EQ(rig.panel->ContextReport().Steps,
                  std::vector<String>{"wglChoosePixelFormatARB found no format: the descriptor chooses it"});
    }
}
