// The align, space, size and centre commands' geometry: new bounds for the selected controls,
// the first (the primary) the reference the others follow.
#pragma once
#include <vector>
#include <windows.h>

enum class TArrangement {
    Lefts,
    Rights,
    Tops,
    Bottoms,
    HorizontalCentres, // one centre x for all
    VerticalCentres,   // one centre y for all
    SpaceAcross,
    SpaceDown, // equal gaps between the first and the last on that axis
    SameWidth,
    SameHeight,
    SameSize,
    CentreInParent, // each in the middle of its parent's client area
};

// The controls it needs: the primary and another for aligning and sizing, three for spacing.
int ArrangementMinimum(TArrangement arrangement);
// bounds: each control's within its parent; parent: that parent's client area size.
std::vector<RECT> Arranged(TArrangement arrangement, std::vector<RECT> bounds, SIZE parent);
