// Frame statistics: what a measured paint calls, the figures over the window, and the window itself.
#include <gtest/gtest.h>
#include "rtl/exceptions.h"
#include "panel_rig.h"

namespace {

using panel_test::NewHook;
using panel_test::PanelModule;
using panel_test::PanelRig;
using A = TOpenGLWrelPanelAccess;
using Names = std::vector<std::string>;

// Durations are in milliseconds, passed in the order minimum, mean, maximum, 95th and 99th
// percentile. The expectations are not fatal, so one call reports each figure that is off.
void ExpectSummary(const TFrameTimeSummary& s, double min, double mean, double max, double p95, double p99) {
    EXPECT_DOUBLE_EQ(s.Min, min);
    EXPECT_DOUBLE_EQ(s.Mean, mean);
    EXPECT_DOUBLE_EQ(s.Max, max);
    EXPECT_DOUBLE_EQ(s.P95, p95);
    EXPECT_DOUBLE_EQ(s.P99, p99);
}

} // namespace

TEST(FrameStatistics, AMeasuredPaintReadsTheCounterAroundOnPaintAndThePresentation) {
    struct Case {
        const char* what;
        bool fps;
        bool onPaint;
        Names calls;
    };
    // The middle reading is shared: the first two bound OnPaint, the last two bound glFinish with
    // SwapBuffers, and the outer two bound the whole paint.
    const Names measured = {"QueryPerformanceCounter",
                            "OnPaint",
                            "QueryPerformanceCounter",
                            "glFinish",
                            "SwapBuffers",
                            "QueryPerformanceCounter"};
    // Without a handler the statistics take no reading at all, while the frame rate still takes
    // its own pair.
    const Case cases[] = {
        {"statistics", false, true, measured},
        {"statistics and frame rate share their readings", true, true, measured},
        {"no OnPaint: nothing to count", false, false, {}},
        {"no OnPaint, frame rate", true, false, {"QueryPerformanceCounter", "QueryPerformanceCounter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        rig.panel->SetFps_Enabled(c.fps);
        rig.panel->SetFrameStatisticsEnabled(true);
        if (!c.onPaint) rig.panel->SetOnPaint({});
        rig.Show();
        // Show may already have painted with the statistics on, so the window and the log are both
        // emptied to leave just the one Repaint to be judged.
        rig.panel->ResetFrameStatistics();
        rig.log.Clear();
        rig.Repaint();
        EXPECT_EQ(rig.Names(), c.calls);
        EXPECT_EQ(rig.panel->FrameStatistics().Paints, c.onPaint ? 1 : 0);
        EXPECT_TRUE(rig.errors.empty());
    }
}

// Five slow paints, then twenty whose OnPaint takes 1 to 20 ms in a shuffled order, each presented
// in 2 ms, 31 to 49 ms apart: a window of twenty holds only the twenty.
TEST(FrameStatistics, FiguresOverTheWindowOfTheLastPaints) {
    PanelRig rig;
    // At 1,000,000 ticks a second, 1000 ticks in the readings below come out as 1 ms.
    A::SetPerfFrequency(*rig.panel, 1000000);
    rig.panel->SetFrameStatisticsWindow(20);
    rig.panel->SetFrameStatisticsEnabled(true);
    std::vector<LONGLONG> readings;
    LONGLONG start = 0;
    // Each slow paint spends 900 ms in OnPaint, so a single one left in the window would push the
    // maximum far above the expected 20.
    for (int i = 0; i < 5; ++i, start += 2000000)
        readings.insert(readings.end(), {start, start + 900000, start + 1000000});
    for (int i = 0; i < 20; ++i) {
        // 7 and 20 share no factor, so (7 * i) % 20 takes each value from 0 to 19 once: i = 0, 1,
        // 2, 3 give 1, 8, 15 and 2 ms. The values arrive out of order, so a percentile cannot be
        // read off by position of arrival.
        const LONGLONG onPaint = ((7 * i) % 20 + 1) * 1000;
        readings.insert(readings.end(), {start, start + onPaint, start + onPaint + 2000});
        // The step after the last paint, 50 ms, has no paint behind it and makes no interval.
        start += (31 + i) * 1000;
    }
    // A paint uses up three readings: 75 for the 25 paints.
    rig.ScriptCounter(readings);
    for (int i = 0; i < 25; ++i) A::Paint(*rig.panel);

    const TFrameStatistics s = rig.panel->FrameStatistics();
    EXPECT_EQ(s.Paints, 20);
    // Nearest rank of twenty: the 95th percentile is the 19th value, the 99th the 20th.
    ExpectSummary(s.OnPaint, 1, 10.5, 20, 19, 20);
    ExpectSummary(s.Present, 2, 2, 2, 2, 2);
    // OnPaint plus the constant 2 ms of presentation, so each figure lies 2 above OnPaint's.
    ExpectSummary(s.Paint, 3, 12.5, 22, 21, 22);
    // Nineteen intervals, 31 to 49 ms: 19 of them in 0.76 s.
    ExpectSummary(s.Interval, 31, 40, 49, 49, 49);
    EXPECT_DOUBLE_EQ(s.FrameRate, 25.0);
    EXPECT_TRUE(rig.errors.empty());
}

TEST(FrameStatistics, TheWindowsSizeAndSwitch) {
    PanelRig rig;
    A::SetPerfFrequency(*rig.panel, 1000000);
    EXPECT_FALSE(rig.panel->FrameStatisticsEnabled());
    EXPECT_EQ(rig.panel->FrameStatisticsWindow(), 120);
    rig.panel->SetFrameStatisticsEnabled(true);
    // Three readings for each of four paints, which last 2 ms and start 10 ms apart. Two run
    // before the size checks, two in the window of one.
    rig.ScriptCounter({0, 1000, 2000, 10000, 11000, 12000, 20000, 21000, 22000, 30000, 31000, 32000});
    A::Paint(*rig.panel);
    A::Paint(*rig.panel);

    // 0 and 100001 are the nearest values outside the allowed range.
    for (int bad : {0, -5, 100001}) {
        SCOPED_TRACE(bad);
        // A programming error: it raises, and the window stays as it was.
        try {
            rig.panel->SetFrameStatisticsWindow(bad);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      "SetFrameStatisticsWindow: " + std::to_string(bad) + " paints is outside 1 to 100000");
        }
        // The exception goes straight to the caller; nothing is added to the errors the rig
        // collects.
        EXPECT_TRUE(rig.errors.empty());
        EXPECT_EQ(rig.panel->FrameStatisticsWindow(), 120);
        EXPECT_EQ(rig.panel->FrameStatistics().Paints, 2);
    }
    rig.errors.clear();
    rig.panel->SetFrameStatisticsWindow(120);
    EXPECT_EQ(rig.panel->FrameStatistics().Paints, 2) << "the size it has keeps the window's paints";
    rig.panel->SetFrameStatisticsWindow(1);
    EXPECT_EQ(rig.panel->FrameStatistics().Paints, 0) << "another size starts an empty window";
    A::Paint(*rig.panel);
    A::Paint(*rig.panel);
    const TFrameStatistics one = rig.panel->FrameStatistics();
    // The second paint has pushed out the first.
    EXPECT_EQ(one.Paints, 1);
    ExpectSummary(one.Paint, 2, 2, 2, 2, 2);
    EXPECT_EQ(one.FrameRate, 0) << "no interval in a window of one";

    rig.panel->ResetFrameStatistics();
    EXPECT_EQ(rig.panel->FrameStatistics().Paints, 0);
    rig.panel->SetFrameStatisticsEnabled(false);
    // CallCount runs on over the whole test, so the switched-off paint is judged by the count not
    // moving.
    const std::size_t readingsSoFar = rig.counter.CallCount();
    A::Paint(*rig.panel);
    EXPECT_EQ(rig.counter.CallCount(), readingsSoFar);
    EXPECT_EQ(rig.panel->FrameStatistics().Paints, 0);
    EXPECT_EQ(rig.panel->FrameStatisticsWindow(), 1) << "the size outlives the switch";
    EXPECT_TRUE(rig.errors.empty());
}

TEST(FrameStatistics, OnPaintSwitchingThemOffOrOnCountsNothingForThatPaint) {
    PanelRig rig;
    A::SetPerfFrequency(*rig.panel, 1000000);
    rig.panel->SetFrameStatisticsEnabled(true);
    // The handler runs after the first reading, so this paint has a start but no end and cannot be
    // counted.
    rig.onPaint = [&] { rig.panel->SetFrameStatisticsEnabled(false); };
    A::Paint(*rig.panel);
    EXPECT_EQ(rig.counter.CallCount(), 1u) << "no readings after the switch";
    // This paint began with the statistics off and has no start to measure from. The count stays
    // at the 1 left by the paint before.
    rig.onPaint = [&] { rig.panel->SetFrameStatisticsEnabled(true); };
    A::Paint(*rig.panel);
    EXPECT_EQ(rig.counter.CallCount(), 1u);
    EXPECT_EQ(rig.panel->FrameStatistics().Paints, 0);
}

TEST(FrameStatistics, PaintsAllocateNothingWhileMeasuredAndSummarised) {
    PanelRig rig;
    NewHook allocateObject(PanelModule(), "libstdc++-6.dll");
    rig.panel->SetFrameStatisticsWindow(8);
    rig.panel->SetFrameStatisticsEnabled(true);
    rig.panel->SetFps_Enabled(true);
    int summaries = 0;
    // Asking for the figures inside OnPaint puts the summarising into the stretch where
    // allocations are counted. The very first paint finds an empty window and adds 0.
    rig.onPaint = [&] { summaries += rig.panel->FrameStatistics().Paints > 0; };
    rig.Show();
    rig.Repaint();
    // The baselines are taken after the window is sized, shown and painted, which leaves out the
    // allocations of that setup.
    const std::size_t objects = allocateObject.CallCount(), blocks = rig.allocate.CallCount();
    // Twelve paints overrun the window of eight, so replacing its oldest paints is covered as well
    // as filling it.
    for (int i = 0; i < 12; ++i) rig.Repaint();
    EXPECT_EQ(allocateObject.CallCount(), objects);
    EXPECT_EQ(rig.allocate.CallCount(), blocks);
    EXPECT_GE(summaries, 12);
    EXPECT_EQ(rig.panel->FrameStatistics().Paints, 8);
    EXPECT_GT(rig.panel->FrameStatistics().Paint.Max, 0);
}
