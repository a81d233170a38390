/*
 * Moves a dragged rectangle onto nearby lines or the grid. SnapBounds gathers the candidate lines
 * from the parent's margins and the siblings' edges and centres, then SnapAxis treats the
 * horizontal and the vertical axis apart, so one may follow a guide while the other follows the
 * grid. A guide within reach wins over the grid.
 */
#include "design_snap.h"
#include <cstdlib>

namespace {

// One axis of the bounds: lo and hi its edges, lines what they may line up with.
void SnapAxis(LONG& lo, LONG& hi, bool moveLo, bool moveHi, const std::vector<int>& lines, bool vertical,
              const TDesignSettings& settings, std::vector<TDesignGuide>& guides) {
    if (!moveLo && !moveHi) return;
    const bool move = moveLo && moveHi;
    std::vector<int> features;
    if (moveLo) features.push_back(lo);
    if (move) features.push_back((lo + hi) / 2);
    if (moveHi) features.push_back(hi);
    // Starts one beyond the reach, so that 5 means no line was found. Only a strictly nearer line
    // replaces the last, so on a tie the first one stays.
    int shift = kGuideReach + 1, line = 0;
    if (settings.Guides)
        for (const int f : features)
            for (const int l : lines)
                if (std::abs(l - f) < std::abs(shift)) {
                    shift = l - f;
                    line = l;
                }
    if (std::abs(shift) <= kGuideReach) {
        guides.push_back(TDesignGuide{vertical, line});
    } else if (settings.SnapToGrid && settings.GridSize > 1) {
        // In a move the low edge goes to the grid and the other takes the same shift, which keeps
        // the size.
        const int edge = moveLo ? lo : hi;
        shift = SnapToGrid(edge, settings.GridSize) - edge;
    } else {
        return;
    }
    // A resized edge never passes the other one.
    if (moveLo && !move && lo + shift >= hi) return;
    if (moveHi && !move && hi + shift <= lo) return;
    if (moveLo) lo += shift;
    if (moveHi) hi += shift;
}

} // namespace

int SnapToGrid(int value, int size) {
    const int past = (value % size + size) % size; // how far past the line below, negatives too
    // With size 8, 13 is 5 past 8 and goes to 16; -3 is 5 past -8 and goes to 0. Halfway, as with
    // 12, goes up.
    return past * 2 < size ? value - past : value - past + size;
}

TSnapped SnapBounds(RECT bounds, TMovedEdges moved, const std::vector<RECT>& siblings, SIZE parent,
                    const TDesignSettings& settings) {
    std::vector<int> columns{kParentMargin, static_cast<int>(parent.cx) - kParentMargin};
    std::vector<int> rows{kParentMargin, static_cast<int>(parent.cy) - kParentMargin};
    for (const RECT& s : siblings) {
        columns.insert(columns.end(), {int(s.left), int((s.left + s.right) / 2), int(s.right)});
        rows.insert(rows.end(), {int(s.top), int((s.top + s.bottom) / 2), int(s.bottom)});
    }
    TSnapped snapped{bounds, {}};
    SnapAxis(snapped.Bounds.left, snapped.Bounds.right, moved.Left, moved.Right, columns, true, settings,
             snapped.Guides);
    SnapAxis(snapped.Bounds.top, snapped.Bounds.bottom, moved.Top, moved.Bottom, rows, false, settings, snapped.Guides);
    return snapped;
}
