// The design window's layout: each control's place at the window's first size, and how it
// follows when the window is made larger (the surface and the lists take the room).
#pragma once
#include <vector>
#include <windows.h>

class TControl;

class TDesignLayout {
public:
    // Which of its edges follow the window's right and bottom edges.
    enum TFollow : unsigned { kFixed = 0, kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

    // bounds: at the window's first size, scaled already; follow: kLeft | kRight, say, to move
    // with the right edge, kRight alone to grow with it.
    void Add(TControl* control, RECT bounds, unsigned follow = kFixed);
    // Places each control for a client area larger than the first by grown (none is smaller).
    void Apply(SIZE grown) const;

private:
    struct TItem {
        TControl* Control;
        RECT Bounds;
        unsigned Follow;
    };
    std::vector<TItem> FItems;
};
