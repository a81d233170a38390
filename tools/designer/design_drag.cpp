// A drag on the designed form: its kind, its start and the bounds it gives at each point.
#include "design_drag.h"
#include <algorithm>
#include <utility>

void TDesignDrag::Start(TKind kind) {
    FKind = kind;
    // The band starts empty at the press, not at the end of an earlier one.
    FBandEnd = FPressed;
}

// For a resize, handle must be 0 to 7, since Moved uses it as an index.
void TDesignDrag::Start(TKind kind, std::vector<RECT> bounds, std::string before, int handle) {
    FKind = kind;
    FStart = std::move(bounds);
    FBefore = std::move(before);
    FHandle = handle;
}

// Only the kind is reset: the starting bounds and the text before stay readable for the commit.
TDesignDrag::TKind TDesignDrag::Release() { return std::exchange(FKind, TKind::None); }

TMovedEdges TDesignDrag::Moved() const {
    // Has to come before the tables, as a move's handle is -1 by default.
    if (FKind == TKind::Move) return TMovedEdges{true, true, true, true};
    // Handles clockwise from the top left: which edges each one moves.
    static const bool left[] = {1, 0, 0, 0, 0, 0, 1, 1}, top[] = {1, 1, 1, 0, 0, 0, 0, 0};
    static const bool right[] = {0, 0, 1, 1, 1, 0, 0, 0}, bottom[] = {0, 0, 0, 0, 1, 1, 1, 0};
    // Handle 4, the bottom right corner, moves right and bottom; handle 1 moves only the top.
    return TMovedEdges{left[FHandle], top[FHandle], right[FHandle], bottom[FHandle]};
}

std::vector<RECT> TDesignDrag::BoundsAt(POINT p) const {
    const int dx = p.x - FPressed.x, dy = p.y - FPressed.y;
    const TMovedEdges moved = Moved();
    // Counts from the bounds at the start, so that clamping at one mouse position does not carry
    // over to the next.
    std::vector<RECT> bounds = FStart;
    for (RECT& r : bounds) {
        if (FKind == TKind::Move) {
            OffsetRect(&r, dx, dy);
            continue;
        }
        // The opposite edge holds and one pixel remains: left 10, right 50 and dx 60 give left 49.
        if (moved.Left) r.left = std::min(r.left + dx, r.right - 1);
        if (moved.Top) r.top = std::min(r.top + dy, r.bottom - 1);
        if (moved.Right) r.right = std::max(r.right + dx, r.left + 1);
        if (moved.Bottom) r.bottom = std::max(r.bottom + dy, r.top + 1);
    }
    return bounds;
}

RECT TDesignDrag::From(POINT p) const {
    return RECT{std::min(FPressed.x, p.x), std::min(FPressed.y, p.y), std::max(FPressed.x, p.x),
                std::max(FPressed.y, p.y)};
}

void TDesignDrag::ShowGuides(std::vector<TDesignGuide> guides, POINT origin, SIZE span) {
    FGuides = std::move(guides);
    FGuideOrigin = origin;
    FGuideSpan = span;
}

std::vector<TDesignMark> TDesignDrag::Marks() const {
    std::vector<TDesignMark> marks = GuideMarks(FGuides, FGuideOrigin, FGuideSpan);
    if (FKind == TKind::Band) {
        const std::vector<TDesignMark> band = BandMarks(FPressed, FBandEnd);
        marks.insert(marks.end(), band.begin(), band.end());
    }
    return marks;
}
