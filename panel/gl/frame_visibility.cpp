#include "panel/gl/frame_visibility.h"

TFrameState WindowVisibility(HWND window, HDC dc) {
    if (!IsWindowVisible(window)) return TFrameState::Hidden;
    // A minimised form keeps its children visible; only its own state tells.
    if (IsIconic(GetAncestor(window, GA_ROOT))) return TFrameState::Minimised;
    RECT client{};
    if (!GetClientRect(window, &client) || client.right <= client.left || client.bottom <= client.top)
        return TFrameState::Empty;
    // A window's own device context clips to what is visible of it.
    RECT box{};
    if (dc && GetClipBox(dc, &box) == NULLREGION) return TFrameState::Covered;
    return TFrameState::Driven;
}
