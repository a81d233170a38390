// A test's own extension function handed out through wglGetProcAddress.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/wglext.h>

#include "tests/hooks/gl_window.h"
#include "tools/instrument/extension_functions.h"

namespace {

int gChooseCalls = 0;

// Offers one format, number 7, if the caller has room for it, and a count of 0 if maxFormats is 0.
// The count is written in both cases, so its pointer must not be null.
BOOL WINAPI ChooseFourSampleFormat(HDC, const int*, const FLOAT*, UINT maxFormats, int* formats, UINT* count) {
    ++gChooseCalls;
    if (maxFormats > 0) formats[0] = 7;
    *count = maxFormats > 0 ? 1 : 0;
    return TRUE;
}

[[gnu::noinline]] PROC LookUp(const char* name) { return wglGetProcAddress(name); }

TEST(ExtensionFunctions, HandsOutTheTestsFunctionAndForwardsOtherNames) {
    GlWindow window;
    // Looked up before the hook exists, so this is the pointer to compare the forwarded lookup
    // with.
    PROC realSwapInterval = LookUp("wglSwapIntervalEXT");
    ASSERT_TRUE(realSwapInterval) << "the driver offers wglSwapIntervalEXT";

    hooks::ExtensionFunctions ext(GetModuleHandleA(nullptr),
                                  {{"wglChoosePixelFormatARB", hooks::AsProc(&ChooseFourSampleFormat)}});
    PROC found = LookUp("wglChoosePixelFormatARB");
    ASSERT_EQ(found, hooks::AsProc(&ChooseFourSampleFormat));
    // The detour through void (*)() keeps GCC from warning about a cast between unlike function
    // types.
    auto choose = reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(reinterpret_cast<void (*)()>(found));
    int format = 0;
    UINT count = 0;
    EXPECT_TRUE(choose(window.DC(), nullptr, nullptr, 1, &format, &count));
    EXPECT_EQ(format, 7);
    EXPECT_EQ(gChooseCalls, 1);

    EXPECT_EQ(LookUp("wglSwapIntervalEXT"), realSwapInterval);
    using Lookup = std::remove_cvref_t<decltype(ext.Lookups())>::Call;
    // The first lookup of wglSwapIntervalEXT came before ext and is not among the calls.
    EXPECT_EQ(ext.Lookups().Calls(), (std::vector<Lookup>{{"wglChoosePixelFormatARB"}, {"wglSwapIntervalEXT"}}));
}

} // namespace
