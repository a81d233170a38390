/*
 * Repaints a shown panel and counts the drawing calls that the framework module makes while it
 * does so. The fixture sets up the form and panel; the test then runs one paint cycle per way of
 * painting with import hooks in place, compares the calls that make objects with those that
 * release them, and reads two pixels back from the window.
 */
#include <gtest/gtest.h>
#include "tools/instrument/import_hook.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace {

HMODULE FrameworkModule() { return GetModuleHandleA("vcl160.bpl"); }

// A shown panel repainted through the system's own WM_PAINT.
struct PaintFixture : ::testing::Test {
    TForm form{nullptr};
    TPanel* panel = nullptr;
    void SetUp() override {
        form.SetBounds(60, 60, 200, 120);
        panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(10, 10, 60, 40);
        panel->SetColor(RGB(0, 128, 0));
        form.Show();
        // Draining the queue here gets the first paint over, so the hooks count only the cycle
        // that Repaint starts.
        Application->ProcessMessages();
    }
    void Repaint() {
        // TRUE asks for the background to be erased too, and UpdateWindow sends WM_PAINT directly,
        // so the whole cycle is over when this returns.
        InvalidateRect(panel->Handle(), nullptr, TRUE);
        UpdateWindow(panel->Handle());
    }
    COLORREF PixelAt(int x, int y) {
        HDC dc = GetDC(panel->Handle());
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(panel->Handle(), dc);
        return c;
    }
};

// Whichever way a cycle paints, it releases every object it made, and what Paint drew (the edge
// the erase does not draw) reaches the window.
TEST_F(PaintFixture, EachPaintCycleReleasesWhatItMadeAndShowsWhatPaintDrew) {
    struct Case {
        const char* what;
        bool buffered, bitmapFails;
        unsigned dcs, bitmaps, blits;
    } cases[] = {
        {"straight to the window", false, false, 0, 0, 0},
        {"through an off-screen bitmap", true, false, 1, 1, 1},
        {"no bitmap to be had: straight to the window", true, true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->SetDoubleBuffered(c.buffered);
        {
            WREL_HOOK(BeginPaint) begin(FrameworkModule(), "user32.dll");
            WREL_HOOK(EndPaint) end(FrameworkModule(), "user32.dll");
            WREL_HOOK(CreateCompatibleDC) makeDC(FrameworkModule(), "gdi32.dll");
            WREL_HOOK(DeleteDC) deleteDC(FrameworkModule(), "gdi32.dll");
            WREL_HOOK(CreateCompatibleBitmap) makeBitmap(FrameworkModule(), "gdi32.dll");
            WREL_HOOK(CreateSolidBrush) makeBrush(FrameworkModule(), "gdi32.dll");
            WREL_HOOK(DeleteObject) deleteObject(FrameworkModule(), "gdi32.dll");
            WREL_HOOK(BitBlt) blit(FrameworkModule(), "gdi32.dll");
            if (c.bitmapFails) makeBitmap.FailCall(1, nullptr, ERROR_NOT_ENOUGH_MEMORY);
            Repaint();
            EXPECT_EQ(begin.CallCount(), 1u);
            EXPECT_EQ(end.CallCount(), 1u);
            EXPECT_EQ(makeDC.CallCount(), c.dcs);
            EXPECT_EQ(deleteDC.CallCount(), c.dcs);
            EXPECT_EQ(makeBitmap.CallCount(), c.bitmaps);
            EXPECT_EQ(blit.CallCount(), c.blits);
            // The brushes (the erase's, the panel's) and a bitmap that was made are deleted again.
            EXPECT_GE(makeBrush.CallCount(), 1u);
            // A bitmap exists only where a blit is expected: with two brushes made, the off-screen
            // case needs three deletions and the failed bitmap still two.
            EXPECT_EQ(deleteObject.CallCount(), makeBrush.CallCount() + (c.blits ? 1 : 0));
        }
        // The middle of the 60 by 40 panel shows the erase's colour, the corner the edge that
        // Paint draws.
        EXPECT_EQ(PixelAt(30, 20), RGB(0, 128, 0));
        EXPECT_EQ(PixelAt(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
}

} // namespace
