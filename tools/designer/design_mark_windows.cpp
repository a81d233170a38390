/*
 * Shows marks as small child windows of one parent, each painting one mark. Show cuts the marks to
 * the given area, makes or destroys windows until there is one for each, then places and repaints
 * them. FMarks and FWindows run in parallel, and a window's control id is the index its painting
 * looks up.
 */
#include "design_mark_windows.h"
#include "vcl/win32_error.h"

namespace {

const wchar_t kClassName[] = L"DesignMark";

} // namespace

TDesignMarkWindows::TDesignMarkWindows(HWND parent) : FParent(parent) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &TDesignMarkWindows::Procedure;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = kClassName;
    // A second design window of the process finds the class there already.
    if (!RegisterClassExW(&cls) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) throw Win32Error("RegisterClassExW");
}

TDesignMarkWindows::~TDesignMarkWindows() {
    for (HWND w : FWindows) DestroyWindow(w);
    // Fails while another design window's marks still use the class, which that one then frees.
    UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
}

void TDesignMarkWindows::Show(const std::vector<TDesignMark>& marks, POINT origin, const RECT& within) {
    std::vector<TDesignMark> shown;
    for (TDesignMark mark : marks) {
        OffsetRect(&mark.Bounds, origin.x, origin.y);
        RECT cut{};
        // A mark wholly outside the area gets no window.
        if (!IntersectRect(&cut, &mark.Bounds, &within)) continue;
        mark.Bounds = cut;
        shown.push_back(mark);
    }
    // Surplus windows go from the end, so the ids left still run from 0 without a gap.
    while (FWindows.size() > shown.size()) {
        DestroyWindow(FWindows.back());
        FWindows.pop_back();
    }
    FMarks = shown;
    while (FWindows.size() < FMarks.size()) {
        // For a child window the menu argument is its id: the first gets 0, the next 1, each equal
        // to its index in FWindows.
        const HWND w =
            CreateWindowExW(WS_EX_NOPARENTNOTIFY, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 1, 1, FParent,
                            reinterpret_cast<HMENU>(FWindows.size()), GetModuleHandleW(nullptr), this);
        if (!w) throw Win32Error("CreateWindowExW");
        FWindows.push_back(w);
    }
    for (std::size_t i = 0; i < FWindows.size(); ++i) {
        const RECT& r = FMarks[i].Bounds;
        // Raising each window in turn leaves the last mark on top, the same stacking as when the
        // marks are drawn in order.
        SetWindowPos(FWindows[i], HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // A kept window may now stand for another mark of the same size, which moving alone would
        // not repaint.
        InvalidateRect(FWindows[i], nullptr, FALSE);
    }
}

void TDesignMarkWindows::Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc) return;
    const std::size_t index = static_cast<std::size_t>(GetDlgCtrlID(window));
    // A mark's window draws what it shows; a failure leaves it as it was, never leaving the window procedure.
    try {
        // Exceptions stop here so that EndPaint is reached and none crosses the system's call into
        // the procedure.
        if (index < FMarks.size()) DrawDesignMark(dc, FMarks[index]);
    } catch (...) {}
    EndPaint(window, &ps);
}

LRESULT CALLBACK TDesignMarkWindows::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object's pointer arrives with this message; anything handled earlier finds self null and
    // goes to the default procedure.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<TDesignMarkWindows*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCHITTEST: return HTTRANSPARENT;
    // Nothing is erased, as painting fills the whole window; this avoids flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
        if (!self) break;
        self->Paint(window);
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
