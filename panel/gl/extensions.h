// State of the panel's features beyond its published properties. The panel owns one such object,
// made on first use; a panel that uses none of them has none, and behaves exactly as published.
#pragma once
#include <memory>
#include <optional>
#include "panel/gl/context_report.h"
#include "panel/gl/context_request.h"
#include "panel/gl/context_reset.h"
#include "panel/gl/context_sharing.h"
#include "panel/gl/debug_output.h"
#include "panel/gl/dpi.h"
#include "panel/gl/format_request.h"
#include "panel/gl/frame_capture.h"
#include "panel/gl/frame_statistics.h"
#include "panel/gl/render_handover.h"
#include "panel/gl/swap_interval.h"

struct TPanelExtensions {
    // Paints in the statistics' window; the ring exists only while statistics are on.
    int StatisticsWindow = DefaultFrameStatisticsWindow;
    std::unique_ptr<TFrameStatisticsRing> Statistics;
    TFrameCapture Capture;
    TRenderHandover Handover;
    TDpiState Dpi;

    std::optional<TOpenGLContextRequest> ContextRequest;
    std::optional<TOpenGLFormatRequest> FormatRequest;
    TSwapIntervalRequest SwapInterval;
    TContextSharing Sharing;
    // Collected at each creation while enabled or while any request above is set.
    bool ReportEnabled = false;
    TOpenGLContextReport Report;
    TDebugOutput Debug;
    TContextReset Reset;
    bool ReportWanted() const {
        return ReportEnabled || ContextRequest || FormatRequest || SwapInterval.Asked || Sharing.InGroup();
    }
};
