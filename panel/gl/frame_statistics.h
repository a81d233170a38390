// Paint timings over a rolling window of the last N paints, kept in a fixed ring so that recording
// a paint allocates nothing.
#pragma once
#include <cstdint>
#include <vector>

// One series of durations in milliseconds. Percentiles are nearest-rank: the smallest value that
// at least that share of the series does not exceed.
struct TFrameTimeSummary {
    double Min = 0, Mean = 0, Max = 0, P95 = 0, P99 = 0;
};

struct TFrameStatistics {
    int Paints = 0;             // paints in the window
    TFrameTimeSummary Paint;    // the whole paint, from its first counter reading to its last
    TFrameTimeSummary OnPaint;  // the host's OnPaint (with the palette's selection, when there is one)
    TFrameTimeSummary Present;  // glFinish and SwapBuffers (and the palette's restore)
    TFrameTimeSummary Interval; // from one paint's start to the next one's: Paints - 1 values
    double FrameRate = 0;       // paints per second over the window's intervals; 0 below two paints
};

// Paints in a window unless the host asks for another size, and the largest size it may ask for.
constexpr int DefaultFrameStatisticsWindow = 120;
constexpr int MaxFrameStatisticsWindow = 100000;

class TFrameStatisticsRing {
public:
    // Everything a window of `capacity` paints needs is allocated here, summaries included.
    explicit TFrameStatisticsRing(int capacity);

    int Capacity() const { return static_cast<int>(FSamples.size()); }
    // Counter readings of one paint: its start, the end of OnPaint, its end.
    void Record(std::int64_t start, std::int64_t painted, std::int64_t end);
    void Clear() {
        FCount = 0;
        FNext = 0;
    }
    // Counter readings become milliseconds at `frequency` ticks per second.
    TFrameStatistics Summary(std::int64_t frequency) const;

private:
    struct TSample {
        std::int64_t Start, Painted, End;
    };
    // The i-th oldest sample of the window.
    const TSample& At(int i) const;
    template <class Ticks> TFrameTimeSummary Summarise(int first, double msPerTick, Ticks ticks) const;

    std::vector<TSample> FSamples;
    // Scratch for sorting a series; mutable so that a summary taken in OnPaint allocates nothing.
    mutable std::vector<double> FSorted;
    int FCount = 0;
    int FNext = 0;
};
