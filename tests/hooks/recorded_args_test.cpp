// Arguments that point into the caller's frame are kept as copies.
#include <gtest/gtest.h>

#include "tests/hooks/gl_window.h"
#include "tools/instrument/import_hook.h"

namespace {

TEST(RecordedArgs, KeepsTheStructureAPointerArgumentShowed) {
    // The hook has to be in place before the window is made: the constructor's single
    // SetPixelFormat call is the one read back below.
    WREL_HOOK(SetPixelFormat) setFormat(GetModuleHandleA(nullptr), "GDI32.dll");
    GlWindow window; // its descriptor lived on the constructor's stack

    ASSERT_EQ(setFormat.CallCount(), 1u);
    auto [dc, format, descriptor] = setFormat.CallAt(0);
    EXPECT_EQ(dc, window.DC());
    EXPECT_EQ(format, GetPixelFormat(window.DC()));
    ASSERT_TRUE(descriptor.has_value());
    EXPECT_EQ(descriptor->dwFlags, DWORD(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER));
}

TEST(RecordedArgs, KeepsTextOfStringsAndIntegerResourceIds) {
    EXPECT_EQ(hooks::Recorded<const char*>::Keep("wglSwapIntervalEXT"), "wglSwapIntervalEXT");
    // MAKEINTRESOURCEA packs the integer 32512 into a pointer, so there is no text at that address
    // to copy; it is kept as "#32512".
    EXPECT_EQ(hooks::Recorded<const char*>::Keep(MAKEINTRESOURCEA(32512)), "#32512");
    EXPECT_EQ(hooks::Recorded<const wchar_t*>::Keep(L"Arial"), L"Arial");
    EXPECT_EQ(hooks::Recorded<const RECT*>::Keep(nullptr), std::nullopt);
    // Strings are quoted and numbers are bare; a null pointer and an empty optional both print as
    // nullptr.
    EXPECT_EQ(hooks::ArgsText(std::tuple(std::string("a"), 7u, static_cast<void*>(nullptr), std::optional<RECT>())),
              "\"a\", 7, nullptr, nullptr");
}

} // namespace
