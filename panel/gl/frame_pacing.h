// Pacing frames at a target rate by a waitable timer, on the counter's schedule.
#pragma once
#include <cstdint>
#include <windows.h>
#include "panel/api/frame_driver.h"

// A waitable timer of high resolution where the system offers one (which needs no raised system
// timer resolution), else a plain one; null when neither can be made.
HANDLE CreatePacingTimer();
// Performance-counter ticks from one frame to the next at the driver's rate.
std::int64_t FramePeriod(const TFrameDriver& driver, std::int64_t frequency);
// Arms `timer` to fire once, `ticks` counter ticks from now (relative: no wall-clock jumps).
bool ArmPacingTimer(HANDLE timer, std::int64_t ticks, std::int64_t frequency);
