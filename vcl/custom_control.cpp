// TCustomControl: painting between BeginPaint and EndPaint; TCustomPanel: a plain panel.
#include "vcl/controls.h"

const TClassInfo TCustomControl::StaticClass = {"TCustomControl", &TWinControl::StaticClass,
                                                &CreateInstance<TCustomControl>};
const TClassInfo TCustomPanel::StaticClass = {"TCustomPanel", &TCustomControl::StaticClass,
                                              &CreateInstance<TCustomPanel>};

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::Paint() {}

namespace {
// One paint cycle's device contexts, released on every path out of Paint.
class PaintCycle {
public:
    // The caller's paintDC is held by reference. It names the window DC first and switches to the
    // memory DC only once both buffer objects exist, so a failed buffer leaves painting on the
    // window.
    PaintCycle(HWND window, bool buffered, HDC& paintDC) : FWindow(window), FPaintDC(paintDC) {
        FScreenDC = BeginPaint(window, &FPaint);
        FPaintDC = FScreenDC;
        if (!buffered || !FScreenDC) return;
        GetClientRect(window, &FClient);
        FBufferDC = CreateCompatibleDC(FScreenDC);
        // Made from the window DC because a new memory DC holds a monochrome bitmap, and a bitmap
        // compatible with that would lose the colours.
        FBitmap = CreateCompatibleBitmap(FScreenDC, FClient.right, FClient.bottom);
        if (!FBufferDC || !FBitmap) return; // paint straight to the window instead
        FOldBitmap = SelectObject(FBufferDC, FBitmap);
        FPaintDC = FBufferDC;
    }
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first. The caller's DC is cleared before EndPaint makes it invalid.
    ~PaintCycle() {
        if (FOldBitmap) SelectObject(FBufferDC, FOldBitmap);
        if (FBitmap) DeleteObject(FBitmap);
        if (FBufferDC) DeleteDC(FBufferDC);
        FPaintDC = nullptr;
        EndPaint(FWindow, &FPaint);
    }
    void Present() {
        // When BeginPaint fails, both handles are null and compare equal, hence the second test.
        if (FPaintDC == FBufferDC && FBufferDC)
            BitBlt(FScreenDC, 0, 0, FClient.right, FClient.bottom, FBufferDC, 0, 0, SRCCOPY);
    }
    PaintCycle(const PaintCycle&) = delete;
    PaintCycle& operator=(const PaintCycle&) = delete;

private:
    HWND FWindow;
    HDC& FPaintDC;
    PAINTSTRUCT FPaint{};
    HDC FScreenDC = nullptr;
    HDC FBufferDC = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FOldBitmap = nullptr;
    RECT FClient{};
};
} // namespace

// If Paint throws, Present is skipped and a half-drawn buffer is not shown, while the destructor
// still ends the cycle.
void TCustomControl::WMPaint(TMessage& message) {
    PaintCycle cycle(Handle(), DoubleBuffered(), FPaintDC);
    Paint();
    cycle.Present();
    message.Result = 0;
}

void TCustomControl::Dispatch(void* message) {
    auto& m = *static_cast<TMessage*>(message);
    if (m.Msg == WM_PAINT) {
        WMPaint(m);
        return;
    }
    TWinControl::Dispatch(message);
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 41); }

void TCustomPanel::SetAlignment(TAlignment a) {
    if (a == FAlignment) return;
    FAlignment = a;
    Invalidate();
}

void TCustomPanel::Paint() {
    HDC dc = PaintDC();
    RECT r = ClientRect();
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    if (Caption().IsEmpty()) return;
    HGDIOBJ oldFont = SelectObject(dc, Font()->Handle());
    SetTextColor(dc, ColorToRGB(Font()->Color()));
    SetBkMode(dc, TRANSPARENT);
    UINT align = FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
    // Keeps the text off the edge: a client area of 185 by 41 leaves (2, 2) to (183, 39).
    InflateRect(&r, -2, -2);
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(Caption().c_str()), -1, &r, align | DT_VCENTER | DT_SINGLELINE);
    // The font handle belongs to the TFont, so it must not stay selected in the DC.
    SelectObject(dc, oldFont);
}
