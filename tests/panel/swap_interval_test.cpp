// The swap interval: applied after every creation and at once, read back, adaptive falling back.
#include <gtest/gtest.h>
#include "gl_readback.h"
#include "panel_rig.h"
#include "tools/instrument/extension_functions.h"

namespace {

using panel_test::PanelModule;
using panel_test::PanelRig;
using panel_test::Report;

// Asks the driver itself, so that the panel's own figure is checked against an independent one.
// The lookup needs a current context; without the function the result is -100, which no test here
// expects.
int DriverInterval() {
    const auto get = reinterpret_cast<PFNWGLGETSWAPINTERVALEXTPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    return get ? get() : -100;
}

// Fails the way a system call does, with FALSE and a last error, which the test expects to find
// again in the panel's report.
BOOL WINAPI RefuseInterval(int) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
}

} // namespace

TEST(SwapInterval, RoundTripsThroughTheDriver) {
    for (const int interval : {0, 1, 2}) {
        SCOPED_TRACE(interval);
        PanelRig rig;
        rig.panel->SetSwapInterval(interval);
        rig.MakeWindow();
        EXPECT_TRUE(rig.errors.empty());
        EXPECT_EQ(DriverInterval(), interval);
        EXPECT_EQ(rig.panel->SwapInterval(), interval);
        EXPECT_EQ(rig.panel->ContextReport().SwapIntervalAsked, interval);
        EXPECT_TRUE(rig.panel->ContextReport().Steps.empty());
    }
}

// The expected step holds on a driver that lacks WGL_EXT_swap_control_tear; one that offers it
// would keep -1.
TEST(SwapInterval, AdaptiveBecomesOneWithoutTearControl) {
    PanelRig rig;
    rig.panel->SetSwapInterval(-1);
    rig.MakeWindow();
    EXPECT_TRUE(rig.errors.empty());
    EXPECT_EQ(DriverInterval(), 1);
    EXPECT_EQ(rig.panel->SwapInterval(), 1);
    EXPECT_EQ(rig.panel->ContextReport().Steps,
              std::vector<String>{"no WGL_EXT_swap_control_tear: swap interval -1 became 1"});
}

TEST(SwapInterval, AppliesAtOnceAndAgainAfterARecreation) {
    PanelRig rig;
    rig.panel->SetSwapInterval(2);
    rig.MakeWindow();
    // The window exists by now, so the driver has to show 0 before any new creation; the 2 set
    // earlier makes a stale value visible.
    rig.panel->SetSwapInterval(0);
    EXPECT_EQ(DriverInterval(), 0);
    EXPECT_EQ(rig.panel->SwapInterval(), 0);
    // WGL's default interval is 1, so reading 0 after this shows that the setting was applied
    // again.
    rig.panel->RecreateContext();
    EXPECT_EQ(DriverInterval(), 0);
    EXPECT_EQ(rig.panel->SwapInterval(), 0);
    EXPECT_TRUE(rig.errors.empty());
}

TEST(SwapInterval, ARefusalIsReportedAndTheCreationStands) {
    PanelRig rig;
    // In place before MakeWindow, so that the interval applied during the creation already meets
    // the refusal.
    hooks::ExtensionFunctions ext(PanelModule(), {{"wglSwapIntervalEXT", hooks::AsProc(&RefuseInterval)}});
    rig.panel->SetSwapInterval(1);
    rig.MakeWindow();
    EXPECT_EQ(rig.errors, std::vector<String>{Report("wglSwapIntervalEXT:", ERROR_INVALID_DATA)});
    // OnInit as the last event shows that the creation ran to its end after the refusal.
    EXPECT_EQ(rig.Names().back(), "OnInit");
    // What the driver kept, read back all the same.
    EXPECT_EQ(rig.panel->SwapInterval(), std::optional<int>(DriverInterval()));
}
