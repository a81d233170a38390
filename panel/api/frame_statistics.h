/// @file
/// What TOpenGLWrelPanel::FrameStatistics returns: paint timings over the last paints.
#pragma once

/// One series of durations in milliseconds. Percentiles are nearest-rank: the smallest value that
/// at least that share of the series does not exceed.
struct TFrameTimeSummary {
    double Min = 0;  ///< The shortest.
    double Mean = 0; ///< The arithmetic mean.
    double Max = 0;  ///< The longest.
    double P95 = 0;  ///< The 95th percentile.
    double P99 = 0;  ///< The 99th percentile.
};

/// Paint timings over the panel's window of paints that fired OnPaint.
struct TFrameStatistics {
    int Paints = 0;             ///< Paints in the window.
    TFrameTimeSummary Paint;    ///< The whole paint, from its first counter reading to its last.
    TFrameTimeSummary OnPaint;  ///< The host's OnPaint (with the palette's selection, when there is one).
    TFrameTimeSummary Present;  ///< glFinish and SwapBuffers (and the palette's restore).
    TFrameTimeSummary Interval; ///< From one paint's start to the next one's: Paints - 1 values.
    double FrameRate = 0;       ///< Paints per second over the window's intervals; 0 below two paints.
};

/// Paints in a window unless the host asks for another size.
constexpr int DefaultFrameStatisticsWindow = 120;
/// The largest window a host may ask for.
constexpr int MaxFrameStatisticsWindow = 100000;
