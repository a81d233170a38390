// Paint timings over a rolling window of the last N paints, kept in a fixed ring so that recording
// a paint allocates nothing.
#pragma once
#include <cstdint>
#include <vector>
#include "panel/api/frame_statistics.h"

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
