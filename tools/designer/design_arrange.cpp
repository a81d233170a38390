#include "design_arrange.h"
#include <algorithm>
#include <numeric>

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
void MoveTo(RECT& r, int left, int top) { OffsetRect(&r, left - r.left, top - r.top); }

// Equal gaps along one axis between the first and the last in order there; they stay put.
void Spread(std::vector<RECT>& bounds, LONG RECT::*start, LONG RECT::*end) {
    std::vector<std::size_t> order(bounds.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return bounds[a].*start < bounds[b].*start; });
    int used = 0;
    for (const RECT& r : bounds) used += r.*end - r.*start;
    const int from = bounds[order.front()].*start, to = bounds[order.back()].*end;
    const int gaps = static_cast<int>(bounds.size()) - 1, room = to - from - used;
    int at = from;
    for (std::size_t k = 0; k < order.size(); ++k) {
        RECT& r = bounds[order[k]];
        const int size = r.*end - r.*start;
        // What does not divide evenly goes to the first gaps.
        r.*start = at;
        r.*end = at + size;
        at += size + room / gaps + (static_cast<int>(k) < room % gaps ? 1 : 0);
    }
}

} // namespace

int ArrangementMinimum(TArrangement a) {
    switch (a) {
    case TArrangement::SpaceAcross:
    case TArrangement::SpaceDown: return 3;
    case TArrangement::CentreInParent: return 1;
    default: return 2;
    }
}

std::vector<RECT> Arranged(TArrangement a, std::vector<RECT> bounds, SIZE parent) {
    if (static_cast<int>(bounds.size()) < ArrangementMinimum(a)) return bounds;
    const RECT p = bounds.front();
    for (RECT& r : bounds) {
        switch (a) {
        case TArrangement::Lefts: MoveTo(r, p.left, r.top); break;
        case TArrangement::Rights: MoveTo(r, p.right - Width(r), r.top); break;
        case TArrangement::Tops: MoveTo(r, r.left, p.top); break;
        case TArrangement::Bottoms: MoveTo(r, r.left, p.bottom - Height(r)); break;
        case TArrangement::HorizontalCentres: MoveTo(r, (p.left + p.right - Width(r)) / 2, r.top); break;
        case TArrangement::VerticalCentres: MoveTo(r, r.left, (p.top + p.bottom - Height(r)) / 2); break;
        case TArrangement::SameWidth: r.right = r.left + Width(p); break;
        case TArrangement::SameHeight: r.bottom = r.top + Height(p); break;
        case TArrangement::SameSize:
            r.right = r.left + Width(p);
            r.bottom = r.top + Height(p);
            break;
        case TArrangement::CentreInParent: MoveTo(r, (parent.cx - Width(r)) / 2, (parent.cy - Height(r)) / 2); break;
        case TArrangement::SpaceAcross:
        case TArrangement::SpaceDown: break;
        }
    }
    if (a == TArrangement::SpaceAcross) Spread(bounds, &RECT::left, &RECT::right);
    if (a == TArrangement::SpaceDown) Spread(bounds, &RECT::top, &RECT::bottom);
    return bounds;
}
