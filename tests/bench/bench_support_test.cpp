// The benchmarks' own instruments: call census and object accounting must count exactly what is
// made, so that their figures can be trusted.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include "tools/instrument/call_census.h"
#include "bench/live_objects.h"
#include "bench/modules.h"
#include "panel/Topenglwrelpanel.h"

namespace {

// Calls made from functions of their own, so the census sees each through the import table.
__attribute__((noinline)) DWORD AskProcessId() { return GetCurrentProcessId(); }
// Keeps the allocation reachable after AllocateOnce returns, so the test can delete it once the
// count is read.
int* gKept = nullptr;
__attribute__((noinline)) void AllocateOnce() { gKept = new int(7); }
__attribute__((noinline)) HDC TakeDC(HWND window) { return GetDC(window); }
__attribute__((noinline)) int GiveDC(HWND window, HDC dc) { return ReleaseDC(window, dc); }
__attribute__((noinline)) HFONT MakeFont() {
    LOGFONTW font{};
    font.lfHeight = -12;
    return CreateFontIndirectW(&font);
}
__attribute__((noinline)) BOOL DropObject(HGDIOBJ object) { return DeleteObject(object); }
// A null parent makes a popup, since a WS_CHILD window needs a parent.
__attribute__((noinline)) HWND MakeWindow(HWND parent) {
    return CreateWindowExA(0, "STATIC", "", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent, nullptr, nullptr,
                           nullptr);
}
__attribute__((noinline)) BOOL DropWindow(HWND window) { return DestroyWindow(window); }

// Narrows the census to one function, so other imports called meanwhile stay out of its counts.
bool OnlyProcessId(std::string_view, std::string_view function) { return function == "GetCurrentProcessId"; }

} // namespace

TEST(Modules, OursAreTheProgramTheFrameworkAndThePanelButNotTheRuntime) {
    const std::vector<HMODULE> ours = OurModules();
    // A null handle, for a module that is not loaded, counts as absent: it fails the EXPECT_TRUE
    // lines and passes the EXPECT_FALSE ones.
    const auto has = [&](HMODULE m) { return m && std::find(ours.begin(), ours.end(), m) != ours.end(); };
    EXPECT_TRUE(has(GetModuleHandleA(nullptr)));
    EXPECT_TRUE(has(GetModuleHandleA("vcl160.bpl")));
    EXPECT_TRUE(has(GetModuleHandleA("rtl160.bpl")));
    EXPECT_TRUE(has(ModuleOf(&TOpenGLWrelPanel::StaticClass)));
    EXPECT_FALSE(has(GetModuleHandleA("libstdc++-6.dll")));
    EXPECT_FALSE(has(GetModuleHandleA("user32.dll")));
}

TEST(CallCensus, CountsEachCallUntilResetAndLeavesTheEntriesAsFound) {
    // Taken before the census exists, as the value the counted calls must still return.
    const DWORD id = AskProcessId();
    {
        // The inner scope destroys the census before the import slots are examined below.
        TCallCensus census({GetModuleHandleA(nullptr)}, &OnlyProcessId);
        EXPECT_EQ(census.Total(), 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(AskProcessId(), id);
        const auto counts = census.Counts();
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_EQ(counts[0].Function, "GetCurrentProcessId");
        EXPECT_EQ(counts[0].Calls, 3);
        // The 3 calls spread over 3 rounds read as 1.
        EXPECT_EQ(CountsText(counts, 3), "GetCurrentProcessId 1");
        census.Reset();
        EXPECT_EQ(census.Total(), 0);
    }
    // With the census gone, the slot must hold the address that GetProcAddress reports for
    // kernel32.
    const auto slots = hooks::FindImportSlots(GetModuleHandleA(nullptr), "kernel32.dll", "GetCurrentProcessId");
    EXPECT_EQ(*slots.front(),
              reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetCurrentProcessId")));
    EXPECT_EQ(AskProcessId(), id);
}

TEST(CallCensus, CountsOneAllocationForAnOperatorNewOnce) {
    std::vector<HMODULE> modules = OurModules();
    // The runtime's modules are watched too, so an operator new that reaches a further allocation
    // function inside them must still count as one.
    for (HMODULE m : RuntimeModules()) modules.push_back(m);
    TCallCensus census(modules, &IsAllocation);
    AllocateOnce();
    // Read before the delete and the assertion, so that neither can affect the figure.
    const long total = census.Total();
    delete gKept;
    EXPECT_EQ(total, 1);
}

TEST(CallCensus, TellsSystemCallsFromAllocations) {
    struct Case {
        const char* dll;
        const char* function;
        bool system;
        bool allocation;
    };
    // The rows cover system calls, allocations and functions that are neither, with library names
    // in both upper and lower case.
    const Case cases[] = {
        {"USER32.dll", "BeginPaint", true, false},  {"OPENGL32.DLL", "glFinish", true, false},
        {"KERNEL32.dll", "HeapAlloc", false, true}, {"msvcrt.dll", "malloc", false, true},
        {"msvcrt.dll", "memcpy", false, false},     {"libstdc++-6.dll", "_ZdlPv", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(IsSystemCall(c.dll, c.function), c.system);
        EXPECT_EQ(IsAllocation(c.dll, c.function), c.allocation);
    }
}

TEST(ObjectAccounting, CountsWhatIsMadeUntilItIsReleased) {
    // A child window: under Wine a top-level one brings an input method window of the system's.
    const HWND parent = MakeWindow(nullptr);
    TObjectAccounting accounting(OurModules());
    // The parent already exists here, so the differences below come from the child window, the DC
    // and the font.
    const TLiveObjects before = accounting.Now();
    const HWND window = MakeWindow(parent);
    ASSERT_NE(window, nullptr);
    const HDC dc = TakeDC(window);
    const HFONT font = MakeFont();
    TLiveObjects held = accounting.Now();
    EXPECT_EQ(held.Windows, before.Windows + 1);
    EXPECT_EQ(held.DeviceContexts, before.DeviceContexts + 1);
    EXPECT_EQ(held.Fonts, before.Fonts + 1);
    // The wide allowances of 1000 blocks and 1 GiB are there to keep heap and memory out of the
    // result, leaving the three handle counts.
    EXPECT_EQ(NotFlat(before, held, 1000, 1u << 30), (std::vector<std::string>{"live DCs", "fonts", "windows"}));
    EXPECT_EQ(GiveDC(window, dc), 1);
    EXPECT_TRUE(DropObject(font));
    EXPECT_TRUE(DropWindow(window));
    EXPECT_TRUE(NotFlat(before, accounting.Now(), 1000, 1u << 30).empty());
    DropWindow(parent);
}

TEST(ObjectAccounting, HeapAndMemoryMayGrowByTheAllowanceOnly) {
    TLiveObjects start;
    start.HeapBlocks = 100;
    start.PrivateBytes = 1000;
    struct Case {
        std::size_t blocks, bytes;
        std::vector<std::string> grown;
    };
    // The limits are inclusive: with allowances of 10 and 500, 110 blocks and 1500 bytes pass
    // while 111 and 1501 are reported. A drop is not reported.
    const Case cases[] = {
        {100, 1000, {}}, {110, 1500, {}}, {111, 1000, {"heap blocks"}}, {100, 1501, {"private memory"}}, {90, 900, {}},
    };
    for (const Case& c : cases) {
        // Starting from a copy keeps the other figures equal, so they cannot appear in the result.
        TLiveObjects end = start;
        end.HeapBlocks = c.blocks;
        end.PrivateBytes = c.bytes;
        EXPECT_EQ(NotFlat(start, end, 10, 500), c.grown) << c.blocks << " blocks, " << c.bytes << " bytes";
    }
}
