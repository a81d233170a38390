// The surface's area scrolls its canvas with the scroll bars and the mouse wheel.
#include "design_surface_area.h"
#include <algorithm>
#include "vcl/forms.h"

namespace {

constexpr int kLine = 16; // pixels per scroll bar arrow click

const TColor kWorkspace = static_cast<TColor>(0xFF00000C); // COLOR_APPWORKSPACE

SCROLLINFO ScrollInfo(UINT mask) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

} // namespace

TDesignSurfaceArea::TDesignSurfaceArea(TWinControl* host) : TPanel(host), FCanvas(new TPanel(this)) {
    SetParent(host);
    SetCaption("");
    SetColor(kWorkspace);
    FCanvas->SetParent(this);
    FCanvas->SetCaption("");
    FCanvas->SetColor(kWorkspace);
}

void TDesignSurfaceArea::Fit(SIZE extent) {
    FExtent = extent;
    FFitting = true;
    // Showing one bar narrows the client area and may call for the other: twice settles it.
    for (int pass = 0; pass < 2; ++pass) {
        RECT client{};
        GetClientRect(Handle(), &client);
        for (const int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info = ScrollInfo(SIF_RANGE | SIF_PAGE);
            info.nMax = (bar == SB_HORZ ? extent.cx : extent.cy) - 1;
            info.nPage = static_cast<UINT>(bar == SB_HORZ ? client.right : client.bottom);
            SetScrollInfo(Handle(), bar, &info, TRUE);
        }
    }
    FFitting = false;
    ScrollTo(FScrolled);
}

void TDesignSurfaceArea::ScrollTo(POINT to) {
    RECT client{};
    GetClientRect(Handle(), &client);
    to.x = std::clamp<LONG>(to.x, 0, std::max<LONG>(0, FExtent.cx - client.right));
    to.y = std::clamp<LONG>(to.y, 0, std::max<LONG>(0, FExtent.cy - client.bottom));
    FScrolled = to;
    for (const int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info = ScrollInfo(SIF_POS);
        info.nPos = bar == SB_HORZ ? to.x : to.y;
        SetScrollInfo(Handle(), bar, &info, TRUE);
    }
    FCanvas->SetBounds(-to.x, -to.y, std::max<LONG>(FExtent.cx, client.right),
                       std::max<LONG>(FExtent.cy, client.bottom));
}

int TDesignSurfaceArea::Requested(int bar, int code) {
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    GetScrollInfo(Handle(), bar, &info);
    const int page = static_cast<int>(info.nPage);
    switch (code) {
    case SB_LINEUP: return info.nPos - kLine;
    case SB_LINEDOWN: return info.nPos + kLine;
    case SB_PAGEUP: return info.nPos - page;
    case SB_PAGEDOWN: return info.nPos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return info.nTrackPos;
    case SB_TOP: return info.nMin;
    case SB_BOTTOM: return info.nMax;
    default: return info.nPos;
    }
}

void TDesignSurfaceArea::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    POINT to = FScrolled;
    switch (m.Msg) {
    case WM_HSCROLL: to.x = Requested(SB_HORZ, LOWORD(m.WParam)); break;
    case WM_VSCROLL: to.y = Requested(SB_VERT, LOWORD(m.WParam)); break;
    case WM_MOUSEWHEEL: {
        // A notch is three lines; with Shift the wheel scrolls across.
        const int lines = -GET_WHEEL_DELTA_WPARAM(m.WParam) * 3 * kLine / WHEEL_DELTA;
        (GET_KEYSTATE_WPARAM(m.WParam) & MK_SHIFT ? to.x : to.y) += lines;
        break;
    }
    case WM_SIZE:
        TPanel::Dispatch(message);
        if (FExtent.cx > 0 && !FFitting) Fit(FExtent);
        return;
    default: return TPanel::Dispatch(message);
    }
    m.Result = 0;
    if (to.x == FScrolled.x && to.y == FScrolled.y) return;
    ScrollTo(to);
    if (OnScrolled) OnScrolled();
}
