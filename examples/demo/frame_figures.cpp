/*
 * Sorts the panel's figures into phases and, independently of them, measures the loop's rate over
 * windows that run on across phase changes. StartPhase opens the phase that AddFrame fills, and
 * Print sums each one up.
 */
#include "frame_figures.h"
#include <algorithm>

void TFrameFigures::StartPhase(const std::string& settings, double now) {
    if (!FPhases.empty() && FPhases.back().PanelFps.empty()) FPhases.pop_back(); // nothing was drawn in it
    FPhases.push_back(Phase{settings, now, now, {}});
}

void TFrameFigures::AddFrame(int panelFps, double now) {
    // A frame that comes before any StartPhase gets a nameless phase, since back() needs one.
    if (FPhases.empty()) StartPhase("", now);
    Phase& phase = FPhases.back();
    phase.PanelFps.push_back(panelFps);
    phase.End = now;
    ++FRateFrames;
    const double seconds = now - FRateStart;
    // Until the first half second is over, the rate so far.
    if (seconds >= 0.5 || (!FRateMeasured && seconds > 0)) FLoopRate = static_cast<int>(FRateFrames / seconds);
    // The first frame past the half second closes the window: 31 frames in 0.52 s give 59.
    if (seconds >= 0.5) {
        FRateMeasured = true;
        FRateStart = now;
        FRateFrames = 0;
    }
}

int TFrameFigures::Frames() const {
    int frames = 0;
    for (const Phase& phase : FPhases) frames += static_cast<int>(phase.PanelFps.size());
    return frames;
}

void TFrameFigures::Print(std::FILE* out) const {
    for (const Phase& phase : FPhases) {
        if (phase.PanelFps.empty()) continue;
        // Sorting a copy keeps the frames in order. An even count takes the upper middle value:
        // index 2 of 4.
        std::vector<int> sorted = phase.PanelFps;
        std::sort(sorted.begin(), sorted.end());
        const double seconds = phase.End - phase.Start;
        std::fprintf(out, "demo: %s: %zu frames, %s frames/s through the message loop, Fps() median %d (%d to %d)\n",
                     phase.Settings.c_str(), sorted.size(),
                     seconds > 0 ? std::to_string(static_cast<int>(sorted.size() / seconds)).c_str() : "-",
                     sorted[sorted.size() / 2], sorted.front(), sorted.back());
    }
}
