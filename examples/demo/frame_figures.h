// Frame-rate figures of a run, kept per phase (a phase ends when a key changes the settings).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

class TFrameFigures {
public:
    // Starts a phase drawn with the settings described; `now` in seconds.
    void StartPhase(const std::string& settings, double now);
    // One frame shown: the panel's own figure for it, and when it ended.
    void AddFrame(int panelFps, double now);
    // Frames per second through the whole loop over the last half second or so.
    int LoopRate() const { return FLoopRate; }
    int Frames() const;
    // One line per phase: frames, the loop's rate, and the median and range of the panel's figure.
    void Print(std::FILE* out) const;

private:
    struct Phase {
        std::string Settings;
        double Start = 0, End = 0;
        std::vector<int> PanelFps;
    };
    std::vector<Phase> FPhases;
    // The loop's rate is counted over windows of half a second from the run's start.
    double FRateStart = 0;
    int FRateFrames = 0, FLoopRate = 0;
    bool FRateMeasured = false;
};
