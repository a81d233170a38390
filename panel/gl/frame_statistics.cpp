/*
 * Keeps the counter readings of recent paints in a ring, turns them into summaries in milliseconds
 * on request, and ties the ring to the panel's paint. During a paint the step picks the ring and
 * asks for timing, reads the counter once OnPaint has returned, and records the three readings at
 * the end. The panel's setters create, replace or drop that ring, possibly from inside OnPaint, so
 * the step remembers which ring the paint began with and compares before recording.
 */
#include "panel/gl/frame_statistics_ring.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <memory>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/panel_features.h"
#include "rtl/exceptions.h"

// The capacity must be at least 1, because Record and At take remainders by it.
TFrameStatisticsRing::TFrameStatisticsRing(int capacity)
    : FSamples(static_cast<std::size_t>(capacity)), FSorted(static_cast<std::size_t>(capacity)) {}

// With a capacity of 3, the fourth paint overwrites slot 0, FNext becomes 1 and FCount stays 3.
void TFrameStatisticsRing::Record(std::int64_t start, std::int64_t painted, std::int64_t end) {
    FSamples[static_cast<std::size_t>(FNext)] = {start, painted, end};
    FNext = (FNext + 1) % Capacity();
    if (FCount < Capacity()) ++FCount;
}

// Needs 0 <= i < FCount. In a full ring the next slot to overwrite holds the oldest sample: with
// capacity 3 and FNext 1, At(2) reads slot 0, the newest.
const TFrameStatisticsRing::TSample& TFrameStatisticsRing::At(int i) const {
    const int oldest = FCount < Capacity() ? 0 : FNext;
    return FSamples[static_cast<std::size_t>((oldest + i) % Capacity())];
}

// `first` skips samples that have no duration of this kind. Calls share FSorted, so they must not
// overlap on one ring.
template <class Ticks>
TFrameTimeSummary TFrameStatisticsRing::Summarise(int first, double msPerTick, Ticks ticks) const {
    TFrameTimeSummary summary;
    const int n = FCount - first;
    if (n <= 0) return summary;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double ms = static_cast<double>(ticks(first + i)) * msPerTick;
        FSorted[static_cast<std::size_t>(i)] = ms;
        sum += ms;
    }
    // Only the first n entries belong to this series; the rest may be left from a longer one.
    std::sort(FSorted.begin(), FSorted.begin() + n);
    const auto rank = [&](double share) {
        // For 120 values P99 has rank ceil(118.8) = 119, index 118; for 10 values P95 has rank 10,
        // the maximum.
        const int r = static_cast<int>(std::ceil(share * n));
        return FSorted[static_cast<std::size_t>(std::clamp(r, 1, n) - 1)];
    };
    summary.Min = FSorted[0];
    summary.Max = FSorted[static_cast<std::size_t>(n - 1)];
    summary.Mean = sum / n;
    summary.P95 = rank(0.95);
    summary.P99 = rank(0.99);
    return summary;
}

TFrameStatistics TFrameStatisticsRing::Summary(std::int64_t frequency) const {
    TFrameStatistics result;
    result.Paints = FCount;
    // Without a counter there are paints, but no times.
    if (frequency == 0) return result;
    const double msPerTick = 1000.0 / static_cast<double>(frequency);
    result.Paint = Summarise(0, msPerTick, [&](int i) { return At(i).End - At(i).Start; });
    result.OnPaint = Summarise(0, msPerTick, [&](int i) { return At(i).Painted - At(i).Start; });
    result.Present = Summarise(0, msPerTick, [&](int i) { return At(i).End - At(i).Painted; });
    // Starts at 1 because the oldest sample has no predecessor to measure from.
    result.Interval = Summarise(1, msPerTick, [&](int i) { return At(i).Start - At(i - 1).Start; });
    if (FCount >= 2) {
        // Start to start, so 61 paints whose starts span one second give 60 per second.
        const double span = static_cast<double>(At(FCount - 1).Start - At(0).Start) / static_cast<double>(frequency);
        if (span > 0) result.FrameRate = (FCount - 1) / span;
    }
    return result;
}

namespace {

// Statistics count only paints that fire OnPaint; a palette failure returns before the count.
class TStatisticsStep : public TFeatureStep {
public:
    // Paints in the statistics' window; the ring exists only while statistics are on.
    int Window = DefaultFrameStatisticsWindow;
    std::unique_ptr<TFrameStatisticsRing> Ring;

    void BeforePaint(TPaintCycle& cycle) override {
        // Assigned on every paint, so one that ended early on a palette failure leaves no old
        // pointer behind.
        FTiming = cycle.Draws ? Ring.get() : nullptr;
        if (FTiming) cycle.Timed = true;
    }
    void AfterDraw(TPaintCycle& cycle) override {
        if (!FTiming) return;
        // OnPaint may have switched the statistics off (or on again, without a start reading).
        if (Ring.get() != FTiming) {
            FTiming = nullptr;
            cycle.Timed = false;
            return;
        }
        // Whatever runs after this reading, later steps and the swap included, counts towards
        // Present.
        LARGE_INTEGER painted{};
        QueryPerformanceCounter(&painted);
        cycle.Painted = painted.QuadPart;
    }
    void AfterPaint(const TPaintCycle& cycle) override {
        if (FTiming) FTiming->Record(cycle.Start, cycle.Painted, cycle.End);
        FTiming = nullptr;
    }

private:
    // The ring the paint under way records into.
    TFrameStatisticsRing* FTiming = nullptr;
};

} // namespace

std::unique_ptr<TFeatureStep> MakeStatisticsStep(TOpenGLWrelPanel&) { return std::make_unique<TStatisticsStep>(); }

// The panel's side.

bool TOpenGLWrelPanel::FrameStatisticsEnabled() const { return FFeatures->Get<TStatisticsStep>().Ring != nullptr; }

// Setting the present value again keeps the samples; switching off frees them.
void TOpenGLWrelPanel::SetFrameStatisticsEnabled(bool value) {
    TStatisticsStep& step = FFeatures->Get<TStatisticsStep>();
    if (value == (step.Ring != nullptr)) return;
    if (value) step.Ring = std::make_unique<TFrameStatisticsRing>(step.Window);
    else step.Ring.reset();
}

int TOpenGLWrelPanel::FrameStatisticsWindow() const { return FFeatures->Get<TStatisticsStep>().Window; }

void TOpenGLWrelPanel::SetFrameStatisticsWindow(int paints) {
    // The lower bound also keeps the ring's remainders valid.
    if (paints < 1 || paints > MaxFrameStatisticsWindow)
        throw Exception("SetFrameStatisticsWindow: " + std::to_string(paints) + " paints is outside 1 to " +
                        std::to_string(MaxFrameStatisticsWindow));
    TStatisticsStep& step = FFeatures->Get<TStatisticsStep>();
    // Only a window of another size starts empty.
    if (paints == step.Window) return;
    // Kept while statistics are off too, for the ring made when they are switched on.
    step.Window = paints;
    if (step.Ring) step.Ring = std::make_unique<TFrameStatisticsRing>(paints);
}

TFrameStatistics TOpenGLWrelPanel::FrameStatistics() const {
    const TStatisticsStep& step = FFeatures->Get<TStatisticsStep>();
    return step.Ring ? step.Ring->Summary(FPerfFrequency) : TFrameStatistics{};
}

void TOpenGLWrelPanel::ResetFrameStatistics() {
    // The ring itself stays, so a reset inside OnPaint still lets the paint under way be recorded
    // as the first sample.
    if (const auto& ring = FFeatures->Get<TStatisticsStep>().Ring) ring->Clear();
}
