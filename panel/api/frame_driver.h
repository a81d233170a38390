/// @file
/// How TOpenGLWrelPanel's frames come beyond the paint message: the driver's modes, why a driven
/// panel is not drawing, and how panels on one thread share their wait for the vertical blank.
#pragma once
#include <cstdint>

/// Where a panel's frames come from.
enum class TFrameMode : std::int32_t {
    OnDemand,   ///< Only when the window is painted (invalidated by the host or the system): the default.
    Continuous, ///< One frame after another, as fast as presentation allows.
    TargetRate  ///< TFrameDriver::Rate frames per second, paced by a waitable timer.
};

/// The driver a panel is given (TOpenGLWrelPanel::SetFrameDriver).
struct TFrameDriver {
    TFrameMode Mode = TFrameMode::OnDemand; ///< Where the frames come from.
    double Rate = 60;                       ///< Frames per second for TargetRate: above 0, at most MaxFrameRate.
};

/// The highest target rate a driver takes.
constexpr double MaxFrameRate = 1000;

/// Whether a panel is being driven, and why not.
enum class TFrameState : std::int32_t {
    Driven,    ///< Frames come as the mode says.
    OnDemand,  ///< The mode is OnDemand: only paints of the window draw.
    NoWindow,  ///< The panel has no window (or is in design mode).
    Hidden,    ///< The panel's window or one of its parents is hidden.
    Minimised, ///< The panel's top-level window is minimised.
    Empty,     ///< The client area is 0 wide or 0 high.
    Covered,   ///< Other windows cover the whole client area (where the system can tell).
    Failed     ///< The thread's frame group could not be made: OnError was told why.
};

/// How the driven panels of one thread pay one wait for the vertical blank per frame.
enum class TFrameWait : std::int32_t {
    Own,          ///< One panel is due: it presents with its own swap interval.
    SwapInterval, ///< Every due panel but the last presents with swap interval 0; the last one waits.
    Compositor    ///< With desktop composition on: every due panel presents at once, then one DwmFlush.
};
