// The logical palette of a format that needs one: its colours, around each paint, and the palette
// messages.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include "panel_rig.h"

namespace {

using panel_test::PanelModule;
using panel_test::PanelRig;
using panel_test::Report;
using A = TOpenGLWrelPanelAccess;
using Names = std::vector<std::string>;

// A rig whose format needs the 3-3-2 palette, with the palette calls in the log too.
struct PaletteRig : PanelRig {
    // The hooks write to the base's log, which is built before them and outlives them. The format
    // is described here, ahead of any MakeWindow, because the palette is made while the window is
    // being created.
    PaletteRig() : selectPalette(PanelModule(), "gdi32.dll", &log), realizePalette(PanelModule(), "gdi32.dll", &log) {
        DescribePaletteFormat();
    }
    WREL_HOOK(SelectPalette) selectPalette;
    WREL_HOOK(RealizePalette) realizePalette;
};

// The number of a hook's next call, for a fault planned after the window's creation.
template <class Hook> unsigned Next(const Hook& hook) { return static_cast<unsigned>(hook.CallCount()) + 1; }

} // namespace

TEST(Palette, EntriesSpreadEachChannelOverItsBits) {
    PaletteRig rig;
    rig.MakeWindow();
    const HPALETTE palette = A::Palette(*rig.panel);
    ASSERT_NE(palette, nullptr);
    std::array<PALETTEENTRY, 256> entries{};
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries.data()), 256u);
    // Red, green, blue order. An index holds red in bits 0 to 2, green in 3 to 5 and blue in 6 and
    // 7, so 7 is full red, 56 (7 << 3) full green and 192 (3 << 6) full blue.
    const auto rgb = [&](int i) { return std::array<int, 3>{entries[i].peRed, entries[i].peGreen, entries[i].peBlue}; };
    EXPECT_EQ(rgb(0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(7), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb(56), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(rgb(192), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(rgb(255), (std::array<int, 3>{255, 255, 255}));
    // A level is value * 255 / 7 with the fraction dropped: 2 gives 72.86 and so 72, where
    // rounding would give 73.
    const int redLevels[] = {0, 36, 72, 109, 145, 182, 218, 255};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(entries[i].peRed, redLevels[i]) << i;
    // Two bits leave steps of exactly 85; the shift by 6 puts i in the blue bits with red and
    // green at zero.
    const int blueLevels[] = {0, 85, 170, 255};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(entries[i << 6].peBlue, blueLevels[i]) << i;
    // Made, selected as foreground and realised before the context.
    const Names names = rig.Names();
    // Position of the first call of that name. A name not logged gives names.size(), which is less
    // than no other position, so a missing left-hand call fails the comparison.
    const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("SelectPalette"), at("RealizePalette"));
    EXPECT_LT(at("RealizePalette"), at("wglCreateContext"));
}

TEST(Palette, PaintSelectsItAroundOnPaintAndStopsWhenItCannot) {
    struct Case {
        const char* what;
        std::function<void(PaletteRig&)> plan;
        Names calls;
        std::vector<String> errors;
    };
    // A count of 0 from RealizePalette is a valid answer and the paint goes on; only GDI_ERROR is
    // a failure. A failed call ends the paint before OnPaint and the swap, and no second
    // SelectPalette follows.
    const Case cases[] = {
        {"selected and realised",
         [](PaletteRig&) {},
         {"SelectPalette", "RealizePalette", "OnPaint", "glFinish", "SwapBuffers", "SelectPalette"},
         {}},
        {"realised nothing",
         [](PaletteRig& r) { r.realizePalette.FailCall(Next(r.realizePalette), 0, ERROR_SUCCESS); },
         {"SelectPalette", "RealizePalette", "OnPaint", "glFinish", "SwapBuffers", "SelectPalette"},
         {}},
        {"not selected",
         [](PaletteRig& r) { r.selectPalette.FailCall(Next(r.selectPalette), nullptr, ERROR_INVALID_HANDLE); },
         {"SelectPalette", "OnError"},
         {Report("SelectPalette:", ERROR_INVALID_HANDLE)}},
        {"not realised",
         [](PaletteRig& r) { r.realizePalette.FailCall(Next(r.realizePalette), GDI_ERROR, ERROR_INVALID_HANDLE); },
         {"SelectPalette", "RealizePalette", "OnError"},
         {Report("RealizePalette:", ERROR_INVALID_HANDLE)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaletteRig rig;
        rig.MakeWindow();
        const HPALETTE palette = A::Palette(*rig.panel);
        rig.log.Clear();
        // Planned only after the creation, since Next counts calls already made: with one made so
        // far, the fault falls on call 2, the paint's own.
        c.plan(rig);
        const int fps = rig.panel->Fps();
        A::Paint(*rig.panel);
        EXPECT_EQ(rig.Names(), c.calls);
        EXPECT_EQ(rig.errors, c.errors);
        // Only a paint that ran through has the closing selection. The first call passes FALSE, to
        // realise as foreground; the last passes TRUE, forcing the palette it selects to the
        // background.
        if (c.errors.empty()) {
            const auto calls = rig.selectPalette.Calls();
            EXPECT_EQ(calls.front(), (decltype(rig.selectPalette)::Call{rig.panel->DC(), palette, FALSE}));
            EXPECT_EQ(std::get<2>(calls.back()), TRUE);
        }
        // One paint, finished or stopped, leaves the frame rate reading as it was.
        EXPECT_EQ(rig.panel->Fps(), fps);
    }
}

TEST(Palette, MessagesRealiseItAndLeaveNoContextCurrent) {
    PaletteRig rig;
    rig.MakeWindow();
    const HWND window = rig.panel->Handle();
    rig.log.Clear();
    // The panel's own palette change: nothing happens.
    EXPECT_EQ(SendMessageA(window, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(window), 0), 0);
    // Realising can itself make the system send WM_PALETTECHANGED, so answering its own change
    // could go round endlessly. wParam names the window that caused the change.
    EXPECT_TRUE(rig.Names().empty());
    EXPECT_EQ(wglGetCurrentContext(), A::RC(*rig.panel));

    struct Case {
        UINT message;
        UINT realised;
        LRESULT result;
    };
    // With wParam 0 the change counts as another window's. WM_QUERYNEWPALETTE answers with the
    // number of entries realised, WM_PALETTECHANGED with 0 even when 3 were.
    for (const Case& c :
         {Case{WM_QUERYNEWPALETTE, 3, 3}, Case{WM_QUERYNEWPALETTE, 0, 0}, Case{WM_PALETTECHANGED, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.message << " realising " << c.realised);
        // The previous pass left no context current. Taken before the log is cleared, so that the
        // only wglMakeCurrent in it is the one that lets the context go.
        rig.panel->MakeCurrent();
        rig.log.Clear();
        rig.realizePalette.Replace([&c](HDC) { return c.realised; });
        WREL_HOOK(InvalidateRect) invalidate(PanelModule(), "user32.dll", &rig.log);
        EXPECT_EQ(SendMessageA(window, c.message, 0, 0), c.result);
        Names expected{"SelectPalette",   "RealizePalette", "wglGetCurrentContext",
                       "wglGetCurrentDC", "wglMakeCurrent", "SelectPalette"};
        // A repaint is asked for only when entries were realised; with 0 the sequence ends at the
        // second SelectPalette.
        if (c.realised) expected.push_back("InvalidateRect");
        EXPECT_EQ(rig.Names(), expected);
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
    }
}
