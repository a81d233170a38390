// A press on the designed form and the drag it starts: what it does, where it began, the selection's
// bounds then, and the guides the dragged control lines up with.
#pragma once
#include <string>
#include <vector>
#include <windows.h>
#include "design_overlay.h"
#include "design_snap.h"

class TDesignDrag {
public:
    enum class TKind { None, Place, Move, Resize, Band };

    TKind Kind() const { return FKind; }
    POINT Pressed() const { return FPressed; }
    // A press at p, which starts nothing yet.
    void Press(POINT p) { FPressed = p; }
    // A placing or a band, from the press.
    void Start(TKind kind);
    // A move or a resize (handle: the one held) of the selection, from its bounds, its primary's
    // first; before: the form's text, which the drag's edit commits against.
    void Start(TKind kind, std::vector<RECT> bounds, std::string before, int handle = -1);
    // Ends the drag: what it was.
    TKind Release();
    const std::string& Before() const { return FBefore; }
    // How many controls it drags.
    std::size_t Count() const { return FStart.size(); }
    // The edges it moves: all four for a move, the handle's for a resize.
    TMovedEdges Moved() const;
    // The dragged bounds with the mouse at p, before they snap.
    std::vector<RECT> BoundsAt(POINT p) const;
    // From the press to p, left and top first.
    RECT From(POINT p) const;
    void BandTo(POINT p) { FBandEnd = p; }

    // The guides shown: origin and span, the guides' parent's client area on the form.
    const std::vector<TDesignGuide>& Guides() const { return FGuides; }
    void ShowGuides(std::vector<TDesignGuide> guides, POINT origin, SIZE span);
    void ClearGuides() { FGuides.clear(); }
    // The guides and the band, as drawn over the form.
    std::vector<TDesignMark> Marks() const;

private:
    TKind FKind = TKind::None;
    int FHandle = -1;
    POINT FPressed{}, FBandEnd{};
    std::vector<RECT> FStart; // the selected controls', in selection order
    std::string FBefore;
    std::vector<TDesignGuide> FGuides;
    POINT FGuideOrigin{};
    SIZE FGuideSpan{};
};
