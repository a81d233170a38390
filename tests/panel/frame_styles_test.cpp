// Border, ToolWindow and AllowResize change the frame of the panel's window.
#include <gtest/gtest.h>
#include "panel_rig.h"

namespace {

using panel_test::PanelModule;
using panel_test::PanelRig;
using P = TOpenGLWrelPanel;

struct TFrameStyle {
    const char* name;
    // Lets one loop drive all three properties, and is compared with SetToolWindow where that one
    // behaves differently.
    void (P::*set)(bool);
    LONG style;   // GWL_STYLE bits
    LONG exStyle; // GWL_EXSTYLE bits
};
const TFrameStyle kStyles[] = {
    {"ToolWindow", &P::SetToolWindow, WS_CAPTION, WS_EX_TOOLWINDOW},
    {"Border", &P::SetBorder, 0, WS_EX_CLIENTEDGE},
    {"AllowResize", &P::SetAllowResize, WS_THICKFRAME, 0},
};

// Compares with the whole mask because WS_CAPTION is made of two bits, and one of them alone is no
// caption. A mask of 0 passes by itself.
bool Shows(HWND window, const TFrameStyle& s) {
    return (GetWindowLongA(window, GWL_STYLE) & s.style) == s.style &&
           (GetWindowLongA(window, GWL_EXSTYLE) & s.exStyle) == s.exStyle;
}

// Stricter than the opposite of Shows: with one of the two caption bits left over, both functions
// answer false.
bool ShowsNone(HWND window, const TFrameStyle& s) {
    return (GetWindowLongA(window, GWL_STYLE) & s.style) == 0 && (GetWindowLongA(window, GWL_EXSTYLE) & s.exStyle) == 0;
}

struct TResizeCounter {
    int count = 0;
    void Resized(TObject*) { ++count; }
};

} // namespace

TEST(FrameStyles, StoredBeforeTheWindowExistsAndAppliedToEachNewWindow) {
    PanelRig rig;
    WREL_HOOK(SetWindowLongA) setLong(PanelModule(), "user32.dll");
    WREL_HOOK(SetWindowPos) setPos(PanelModule(), "user32.dll");
    rig.panel->SetToolWindow(true);
    rig.panel->SetBorder(true);
    // Inside OnPreInit the window is being made: the value is stored, and the creation applies it.
    rig.onPreInit = [&] { rig.panel->SetAllowResize(true); };
    // Without a window the setters only store their values and touch no window.
    EXPECT_EQ(setLong.CallCount() + setPos.CallCount(), 0u);
    rig.MakeWindow();
    for (const TFrameStyle& s : kStyles) EXPECT_TRUE(Shows(rig.panel->Handle(), s)) << s.name;
    // Assigning AllowResize inside OnPreInit must not start a second creation.
    EXPECT_EQ(rig.preInitHadWindow.size(), 1u);

    // The new window starts without the old one's styles, so they have to come from the stored
    // values.
    rig.panel->RecreateWnd();
    for (const TFrameStyle& s : kStyles) EXPECT_TRUE(Shows(rig.panel->Handle(), s)) << s.name << " again";
}

TEST(FrameStyles, EachAssignmentActsOnTheWindowAtOnce) {
    for (const TFrameStyle& s : kStyles) {
        SCOPED_TRACE(s.name);
        PanelRig rig;
        TResizeCounter resizes;
        rig.panel->SetOnResize(TNotifyEvent::Bind<&TResizeCounter::Resized>(&resizes));
        rig.Show();
        // Hooked after Show, so that calls made while the window is created are not counted.
        WREL_HOOK(SetWindowPos) setPos(PanelModule(), "user32.dll");
        const HWND window = rig.panel->Handle();
        // Used as left, top, width and height: right and bottom hold sizes here, not edges.
        const RECT bounds{rig.panel->Left(), rig.panel->Top(), rig.panel->Width(), rig.panel->Height()};
        // The second false repeats the stored value. It still acts on the window, as the counts
        // below show: two resizes again for ToolWindow, a third SetWindowPos for the others.
        for (const bool on : {true, false, false}) {
            resizes.count = 0;
            (rig.panel->*s.set)(on);
            EXPECT_TRUE(on ? Shows(window, s) : ShowsNone(window, s)) << on;
            EXPECT_EQ(rig.panel->Left(), bounds.left);
            EXPECT_EQ(rig.panel->Top(), bounds.top);
            EXPECT_EQ(rig.panel->Width(), bounds.right);
            EXPECT_EQ(rig.panel->Height(), bounds.bottom);
            // The caption is laid out by a width change of one and back, the frames by a recalculation.
            EXPECT_EQ(resizes.count, s.set == &P::SetToolWindow ? 2 : 0) << on;
        }
        // ToolWindow gets its new frame through the width change, without SetWindowPos.
        if (s.set == &P::SetToolWindow) {
            EXPECT_EQ(setPos.CallCount(), 0u);
        } else {
            ASSERT_EQ(setPos.CallCount(), 3u);
            for (const auto& call : setPos.Calls()) {
                EXPECT_EQ(std::get<1>(call), HWND_TOP);
                // SWP_FRAMECHANGED stands alone, without SWP_NOMOVE, SWP_NOSIZE or SWP_NOZORDER.
                // The call therefore also applies the position and size it is given and puts the
                // window on top, which is why the bounds are compared above.
                EXPECT_EQ(std::get<6>(call), static_cast<UINT>(SWP_FRAMECHANGED));
            }
        }
    }
}
