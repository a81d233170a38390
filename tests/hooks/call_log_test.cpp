// One log across several hooks and the test's own markers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/hooks/gl_window.h"
#include "tests/hooks/hook_target.h"
#include "tools/instrument/import_hook.h"

namespace {

using testing::ElementsAre;

// A paint cycle as a renderer makes it; not inlined, so it loads the import entries afresh.
[[gnu::noinline]] void PaintCycle(HDC dc, hooks::CallLog& log) {
    // Filled by the first counter call; the hook sees only the address of this local, which is
    // gone once the function returns.
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    log.Mark("OnPaint");
    glFinish();
    SwapBuffers(dc);
    QueryPerformanceCounter(&end);
}

TEST(CallLog, OrdersCallsOfSeveralHooksAndMarkers) {
    GlWindow window;
    HMODULE exe = GetModuleHandleA(nullptr);
    hooks::CallLog log;
    // All three hooks write to the same log, so their entries form one sequence in call order.
    WREL_HOOK(QueryPerformanceCounter) counter(exe, "KERNEL32.dll", &log);
    WREL_HOOK(glFinish) finish(exe, "OPENGL32.dll", &log);
    WREL_HOOK(SwapBuffers) swap(exe, "GDI32.dll", &log);

    PaintCycle(window.DC(), log);

    EXPECT_THAT(log.Names(), ElementsAre("QueryPerformanceCounter", "OnPaint", "glFinish", "SwapBuffers",
                                         "QueryPerformanceCounter"));
    // Index 3 follows the counter call, the marker and glFinish; its argument text is the device
    // context alone.
    EXPECT_EQ(log.Entries()[3], (hooks::CallEntry{"SwapBuffers", hooks::ArgText(window.DC())}));
    EXPECT_EQ(log.Entries()[1], (hooks::CallEntry{"OnPaint", ""}));
    // Element 0 of the first call's arguments is the address of a local that no longer exists, so
    // it may be tested for null but not read through.
    EXPECT_TRUE(std::get<0>(counter.CallAt(0))) << "the counter's out parameter is kept as a pointer";
}

TEST(CallLog, OneHookCoversSeveralModules) {
    hooks::CallLog log;
    WREL_HOOK(MulDiv) mulDiv({GetModuleHandleA(nullptr), GetModuleHandleA("hook_target.dll")}, "KERNEL32.dll", &log);
    // The call count runs across both modules: the DLL's call is the first and yields 6 * 2 / 3 =
    // 4, the executable's is the second and yields -1 instead of 10.
    mulDiv.FailFrom(2, -1, ERROR_INVALID_PARAMETER);

    EXPECT_EQ(HookTargetMulDiv(6, 2, 3), 4);
    EXPECT_EQ([]() { return MulDiv(6, 5, 3); }(), -1);

    EXPECT_THAT(log.Entries(),
                ElementsAre(hooks::CallEntry{"MulDiv", "6, 2, 3"}, hooks::CallEntry{"MulDiv", "6, 5, 3"}));
}

} // namespace
