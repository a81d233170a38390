// Where a drag on the design surface puts a control: lined up with a sibling's edge or centre or
// with its parent's margin when one is within reach (a guide then shows it), else on the grid.
#pragma once
#include <vector>
#include <windows.h>
#include "design_settings.h"

// How near an edge or a centre must come to a line to snap to it, and the parent's margins.
constexpr int kGuideReach = 4;
constexpr int kParentMargin = 8;

// A line a control lines up with, in its parent's client coordinates: x = At when Vertical.
struct TDesignGuide {
    bool Vertical;
    int At;
    bool operator==(const TDesignGuide& o) const { return Vertical == o.Vertical && At == o.At; }
};

// Which edges a drag moves: all four for a move, a handle's for a resize.
struct TMovedEdges {
    bool Left, Top, Right, Bottom;
};

struct TSnapped {
    RECT Bounds;
    std::vector<TDesignGuide> Guides;
};

// bounds, siblings and parent in the parent's client coordinates; siblings exclude the dragged one.
TSnapped SnapBounds(RECT bounds, TMovedEdges moved, const std::vector<RECT>& siblings, SIZE parent,
                    const TDesignSettings& settings);
// The nearest multiple of size.
int SnapToGrid(int value, int size);
