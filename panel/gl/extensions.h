// State of the panel's features beyond its published properties. The panel owns one such object,
// made on first use; a panel that uses none of them has none, and behaves exactly as published.
#pragma once
#include <memory>
#include "panel/gl/dpi.h"
#include "panel/gl/frame_capture.h"
#include "panel/gl/frame_statistics.h"
#include "panel/gl/render_handover.h"

struct TPanelExtensions {
    // Paints in the statistics' window; the ring exists only while statistics are on.
    int StatisticsWindow = DefaultFrameStatisticsWindow;
    std::unique_ptr<TFrameStatisticsRing> Statistics;
    TFrameCapture Capture;
    TRenderHandover Handover;
    TDpiState Dpi;
};
