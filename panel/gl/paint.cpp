#include <cmath>
#include <limits>
#include <GL/gl.h>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/current_context.h"
#include "panel/gl/panel_features.h"

namespace {

// Frames per second of one paint between two counter readings, truncated toward zero; false when
// no finite figure that fits exists (equal readings, a zero frequency).
bool FrameRate(std::int64_t start, std::int64_t end, std::int64_t frequency, std::int32_t& fps) {
    if (frequency == 0 || end == start) return false;
    const double elapsed = (static_cast<double>(end) - static_cast<double>(start)) / static_cast<double>(frequency);
    const double rate = std::trunc(1.0 / elapsed);
    if (!std::isfinite(rate) || rate < std::numeric_limits<std::int32_t>::min() ||
        rate > std::numeric_limits<std::int32_t>::max())
        return false;
    fps = static_cast<std::int32_t>(rate);
    return true;
}

} // namespace

void TOpenGLWrelPanel::Paint() {
    if (ComponentState().Contains(csDesigning)) return;
    // The context is with a worker thread, which presents the frames.
    if (FFeatures->ContextAway()) return;
    TPaintCycle cycle;
    cycle.Draws = FOnPaint.Assigned();
    FFeatures->BeforePaint(cycle);
    LARGE_INTEGER reading{};
    const bool measuring = FFpsEnabled;
    if (measuring || cycle.Timed) {
        QueryPerformanceCounter(&reading);
        cycle.Start = reading.QuadPart;
    }
    if (FOnPaint.Assigned()) {
        HPALETTE previous = nullptr;
        const bool ownPalette = FPalette != nullptr;
        // A failure here ends the paint with the panel's palette left selected, by design: the
        // device context is the window's own and the next paint or palette message selects it again.
        if (ownPalette) {
            previous = SelectPalette(FDC, FPalette, FALSE);
            if (!previous) {
                ReportSystemError("SelectPalette:");
                return;
            }
            if (RealizePalette(FDC) == GDI_ERROR) {
                ReportSystemError("RealizePalette:");
                return;
            }
        }
        // Another panel's creation or a palette message may have changed the current context;
        // while the panel's own last call left it current, nothing is asked of the system.
        if (FRC && !MadeCurrentOnThread(FDC, FRC)) MakeCurrent();
        FOnPaint(this);
        FFeatures->AfterDraw(cycle);
        FFeatures->BeforePresent();
        if (FGLSwapBuffers == Auto && FDoubleBufferFormat) {
            glFinish();
            SwapBuffers(FDC);
        }
        if (ownPalette) SelectPalette(FDC, previous, TRUE);
    }
    const bool rated = measuring && FFpsEnabled;
    if (rated || cycle.Timed) {
        QueryPerformanceCounter(&reading);
        cycle.End = reading.QuadPart;
    }
    // Equal readings or no counter keep the previous figure.
    if (rated) FrameRate(cycle.Start, cycle.End, FPerfFrequency, FFps);
    FFeatures->AfterPaint(cycle);
}

void TOpenGLWrelPanel::Resize() {
    if (!FOnResize.Assigned()) return;
    // The host sets its viewport here: in this panel's context, not whichever was current; a
    // context handed to a worker stays there.
    if (FRC && !FFeatures->ContextAway() && !MadeCurrentOnThread(FDC, FRC)) MakeCurrent();
    FOnResize(this);
}
