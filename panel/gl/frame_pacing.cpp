#include "panel/gl/frame_pacing.h"
#include <algorithm>
#include <cmath>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

HANDLE CreatePacingTimer() {
    // Systems before Windows 10 1803 refuse the flag.
    if (HANDLE timer =
            CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS))
        return timer;
    return CreateWaitableTimerW(nullptr, FALSE, nullptr);
}

std::int64_t FramePeriod(const TFrameDriver& driver, std::int64_t frequency) {
    // A rate far below a frame a year would overflow the count (and come out as 1: frames at once),
    // and the schedule adds periods to the counter's reading: capped where both stay in range,
    // years at any counter's frequency.
    constexpr double kLongest = 0x1p60;
    return std::max<std::int64_t>(1, std::llround(std::min(static_cast<double>(frequency) / driver.Rate, kLongest)));
}

bool ArmPacingTimer(HANDLE timer, std::int64_t ticks, std::int64_t frequency) {
    // Negative: relative, in 100 ns units.
    LARGE_INTEGER due{};
    due.QuadPart = -std::max<std::int64_t>(
        1, static_cast<std::int64_t>(static_cast<double>(std::max<std::int64_t>(0, ticks)) * 1e7 /
                                     static_cast<double>(std::max<std::int64_t>(1, frequency))));
    return SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) != 0;
}
