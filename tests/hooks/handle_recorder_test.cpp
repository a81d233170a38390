// The handles taken and given back, read as live counts and as a ledger of faults, and a hook that
// only counts: what the benchmarks' flat figures and the reliability sweep rest on.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include "tools/instrument/handle_ledger.h"
#include "tools/instrument/import_hook.h"
#include "tools/instrument/live_handles.h"

namespace {

using hooks::HandleKind;

// Calls made from functions of their own, so that the hooks see each through the import table.
[[gnu::noinline]] HDC TakeDC(HWND window) { return GetDC(window); }
[[gnu::noinline]] int GiveDC(HWND window, HDC dc) { return ReleaseDC(window, dc); }
[[gnu::noinline]] ATOM Register(const WNDCLASSA& windowClass) { return RegisterClassA(&windowClass); }
[[gnu::noinline]] BOOL Unregister(const char* name) { return UnregisterClassA(name, GetModuleHandleA(nullptr)); }
[[gnu::noinline]] int Scale(int number) { return MulDiv(number, 3, 2); }

// Turns a plain number into a handle value, so the recorder and ledger tests need no system
// objects.
void* Handle(std::uintptr_t value) { return reinterpret_cast<void*>(value); }

// Takes of one value are counted, not merged: after two takes of 0x10 the first give leaves it
// held, the second frees it and a third is refused.
TEST(HandleRecorder, AValueTakenTwiceIsHeldUntilGivenBackTwice) {
    hooks::HandleRecorder recorder;
    recorder.Take(HandleKind::DeviceContext, Handle(0x10));
    recorder.Take(HandleKind::DeviceContext, Handle(0x10));
    // A handle of another kind, which must not add to the device contexts: their count below stays
    // 2.
    recorder.Take(HandleKind::Font, Handle(0x20));
    EXPECT_EQ(recorder.Live(HandleKind::DeviceContext), 2);
    EXPECT_TRUE(recorder.Give({HandleKind::DeviceContext}, Handle(0x10)));
    EXPECT_TRUE(recorder.Holds(HandleKind::DeviceContext, Handle(0x10)));
    EXPECT_TRUE(recorder.Give({HandleKind::DeviceContext}, Handle(0x10)));
    EXPECT_FALSE(recorder.Give({HandleKind::DeviceContext}, Handle(0x10))) << "given back already";
    EXPECT_EQ(recorder.Live(HandleKind::DeviceContext), 0);
    // A release names the kinds it may be; the one that holds the value gives it.
    EXPECT_FALSE(recorder.Give({HandleKind::Palette}, Handle(0x20)));
    // 0x20 was taken as a font, so naming only the palette kind fails above, and adding the font
    // kind to the list succeeds.
    EXPECT_TRUE(recorder.Give({HandleKind::Palette, HandleKind::Font}, Handle(0x20)));
    EXPECT_TRUE(recorder.HeldNow().empty());
}

TEST(HandleRecorder, AProbeMarkGoesWithTheValue) {
    hooks::HandleRecorder recorder;
    // The last argument marks the value as a probe. HoldsOwn leaves probes out, so it is false
    // although a rendering context is held.
    recorder.Take(HandleKind::RenderingContext, Handle(0x30), true);
    EXPECT_TRUE(recorder.IsProbe(Handle(0x30)));
    EXPECT_FALSE(recorder.HoldsOwn(HandleKind::RenderingContext));
    // Giving the value back must drop the mark too, or the next owner of 0x30 would still be taken
    // for a probe.
    recorder.Give({HandleKind::RenderingContext}, Handle(0x30));
    // The system hands the value out again, now for the module's own.
    recorder.Take(HandleKind::RenderingContext, Handle(0x30));
    EXPECT_FALSE(recorder.IsProbe(Handle(0x30)));
    EXPECT_TRUE(recorder.HoldsOwn(HandleKind::RenderingContext));
}

TEST(HandleLedger, NamesWhatIsStillHeldAndWhatWasGivenBackUntaken) {
    hooks::HandleLedger ledger;
    // Never given back, so it ends up in the faults as a palette held once.
    ledger.Take(HandleKind::Palette, Handle(0x40), false);
    // Never taken, so the release itself is a fault, reported under the function name passed here.
    ledger.Give({HandleKind::Font}, Handle(0x50), "DeleteObject");
    ledger.Give({HandleKind::Font}, Handle(0), "DeleteObject"); // releases nothing
    // The wrong release comes first and the handle still held after it; the null release adds no
    // line.
    EXPECT_EQ(ledger.Faults(),
              (std::vector<std::string>{"DeleteObject of 0x50, which is not held (never taken, or given back already)",
                                        "palette 0x40 still held (1x)"}));
}

// GivePrivateDC forgives a repeated release but still wants an earlier take: 0x60 was taken once
// and may be released twice, while 0x70 was never taken and is a fault.
TEST(HandleLedger, APrivateDeviceContextMayBeGivenBackAgainButNotUntaken) {
    hooks::HandleLedger ledger;
    ledger.Take(HandleKind::DeviceContext, Handle(0x60), false);
    ledger.GivePrivateDC(Handle(0x60), "ReleaseDC");
    ledger.GivePrivateDC(Handle(0x60), "ReleaseDC");
    EXPECT_TRUE(ledger.Faults().empty());
    ledger.GivePrivateDC(Handle(0x70), "ReleaseDC");
    EXPECT_EQ(ledger.Faults(),
              (std::vector<std::string>{"ReleaseDC of 0x70, which is not held (never taken, or given back already)"}));
}

TEST(LiveHandles, CountsWhatTheModuleHoldsAndNotWhatFailed) {
    const auto makeWindow = [] {
        return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    };
    const HWND window = makeWindow();
    // Destroyed before the hooks come, so that GetDC on it fails and a take without a result can
    // be tried.
    const HWND gone = makeWindow();
    ASSERT_NE(window, nullptr);
    DestroyWindow(gone);
    WNDCLASSA counted{}, other{};
    counted.lpfnWndProc = other.lpfnWndProc = DefWindowProcA;
    counted.hInstance = other.hInstance = GetModuleHandleA(nullptr);
    counted.lpszClassName = "LiveHandlesCounted";
    other.lpszClassName = "LiveHandlesOther";
    {
        // The second list names the window classes to count. The block ends the life of the
        // counter before the cleanup below.
        hooks::LiveHandles live({GetModuleHandleA(nullptr)}, {"LiveHandlesCounted"});
        const HDC dc = TakeDC(window);
        ASSERT_NE(dc, nullptr);
        // A failed GetDC returns null and must not count: the device context count below is 1, not
        // 2.
        EXPECT_EQ(TakeDC(gone), nullptr);
        ASSERT_NE(Register(counted), 0);
        // This registration succeeds as well, but its name is not in the list, so the class count
        // stays at 1.
        ASSERT_NE(Register(other), 0);
        EXPECT_EQ(live.Count(HandleKind::DeviceContext), 1);
        EXPECT_EQ(live.Count(HandleKind::WindowClass), 1) << "only the class named";
        EXPECT_EQ(GiveDC(window, dc), 1);
        EXPECT_TRUE(Unregister("LiveHandlesCounted"));
        // Both counts must come back to 0, not just stop growing, once the handle and the class
        // are given back.
        EXPECT_EQ(live.Count(HandleKind::DeviceContext), 0);
        EXPECT_EQ(live.Count(HandleKind::WindowClass), 0);
    }
    // Still registered at this point, since the block above only removed the class that is
    // counted.
    Unregister("LiveHandlesOther");
    DestroyWindow(window);
}

TEST(ImportHook, WithoutKeptCallsItCountsThemAndStillFailsThePlannedOne) {
    WREL_HOOK(MulDiv) hook(GetModuleHandleA(nullptr), "KERNEL32.dll");
    // Drops the stored arguments only: the call count must go on, because the planned failure is
    // found by it.
    hook.KeepCalls(false);
    // Only the second call fails: 10 * 3 / 2 gives 15, then comes -1, then 4 * 3 / 2 gives 6.
    hook.FailCall(2, -1, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Scale(10), 15);
    EXPECT_EQ(Scale(10), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Scale(4), 6);
    // The failed call counts too, so three calls were seen though two were forwarded.
    EXPECT_EQ(hook.CallCount(), 3u);
    EXPECT_TRUE(hook.Calls().empty());
}

} // namespace
