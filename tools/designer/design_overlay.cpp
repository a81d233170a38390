#include "design_overlay.h"
#include <string>
#include "vcl/controls.h"
#include "vcl/win32_error.h"

namespace {

constexpr int kHandleSize = 6;
constexpr COLORREF kOutline = RGB(0, 96, 192), kLabel = RGB(0, 48, 112), kLabelGround = RGB(255, 255, 225);
constexpr COLORREF kHandle = RGB(0, 0, 0);
constexpr COLORREF kTabNumber = RGB(255, 255, 255), kTabNumberGround = RGB(192, 0, 0);

// A device context and the objects selected into it, given back on every path.
class TOverlayDC {
public:
    explicit TOverlayDC(HWND window) : FWindow(window) {
        // Without DCX_CLIPCHILDREN: the outlines go over the child windows.
        FDC = GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
        if (!FDC) throw Win32Error("GetDCEx");
    }
    ~TOverlayDC() {
        if (FPreviousFont) SelectObject(FDC, FPreviousFont);
        if (FFont) DeleteObject(FFont);
        ReleaseDC(FWindow, FDC);
    }
    TOverlayDC(const TOverlayDC&) = delete;
    TOverlayDC& operator=(const TOverlayDC&) = delete;
    HDC DC() const { return FDC; }
    void UseFont() {
        FFont = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
        if (FFont) FPreviousFont = SelectObject(FDC, FFont);
    }

private:
    HWND FWindow;
    HDC FDC = nullptr;
    HFONT FFont = nullptr;
    HGDIOBJ FPreviousFont = nullptr;
};

void Frame(HDC dc, const RECT& r, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    if (!brush) return;
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

void DrawControl(HDC dc, const TControl* control) {
    const RECT bounds = DesignBounds(control);
    Frame(dc, bounds, kOutline);
    RECT inner{bounds.left + 1, bounds.top + 1, bounds.right - 1, bounds.bottom - 1};
    Frame(dc, inner, kOutline);
    const std::string label = control->Name().ToUtf8() + ": " + control->ClassName();
    const std::u16string wide = String(label).Data();
    // On a ground of its own: readable over whatever the control shows.
    RECT text{bounds.left + 2, bounds.top + 2, bounds.right - 2, bounds.bottom - 2};
    SetTextColor(dc, kLabel);
    SetBkColor(dc, kLabelGround);
    SetBkMode(dc, OPAQUE);
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(wide.c_str()), static_cast<int>(wide.size()), &text,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (auto* container = dynamic_cast<const TWinControl*>(control))
        for (int i = 0; i < container->ControlCount(); ++i) DrawControl(dc, container->Controls(i));
}

// Each windowed control's TabOrder in a box at its top left corner.
void DrawTabNumbers(HDC dc, const TWinControl* container) {
    for (int i = 0; i < container->ControlCount(); ++i) {
        auto* control = dynamic_cast<const TWinControl*>(container->Controls(i));
        if (!control) continue;
        const RECT bounds = DesignBounds(control);
        const std::u16string number = String(std::to_string(control->TabOrder())).Data();
        RECT box{bounds.left, bounds.top, bounds.left + 18, bounds.top + 16};
        SetTextColor(dc, kTabNumber);
        SetBkColor(dc, kTabNumberGround);
        SetBkMode(dc, OPAQUE);
        ExtTextOutW(dc, box.left, box.top, ETO_OPAQUE, &box, nullptr, 0, nullptr);
        DrawTextW(dc, reinterpret_cast<LPCWSTR>(number.c_str()), static_cast<int>(number.size()), &box,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        DrawTabNumbers(dc, control);
    }
}

} // namespace

RECT DesignBounds(const TControl* control) {
    RECT r{control->Left(), control->Top(), control->Left() + control->Width(), control->Top() + control->Height()};
    // Up to the form: each parent's place within its own parent.
    for (const TWinControl* p = control->Parent(); p && p->Parent(); p = p->Parent())
        OffsetRect(&r, p->Left(), p->Top());
    return r;
}

RECT DesignHandleRect(const RECT& b, int handle) {
    const int midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
    const POINT centres[kDesignHandleCount] = {{b.left, b.top},
                                               {midX, b.top},
                                               {b.right - 1, b.top},
                                               {b.right - 1, midY},
                                               {b.right - 1, b.bottom - 1},
                                               {midX, b.bottom - 1},
                                               {b.left, b.bottom - 1},
                                               {b.left, midY}};
    const POINT c = centres[handle];
    return RECT{c.x - kHandleSize / 2, c.y - kHandleSize / 2, c.x + kHandleSize / 2, c.y + kHandleSize / 2};
}

int DesignHandleAt(const RECT& bounds, POINT point) {
    for (int i = 0; i < kDesignHandleCount; ++i) {
        RECT r = DesignHandleRect(bounds, i);
        InflateRect(&r, 1, 1);
        if (PtInRect(&r, point)) return i;
    }
    return -1;
}

void DrawDesignOverlay(TWinControl* form, const std::vector<const TControl*>& selected, bool tabNumbers) {
    TOverlayDC overlay(form->Handle());
    overlay.UseFont();
    for (int i = 0; i < form->ControlCount(); ++i) DrawControl(overlay.DC(), form->Controls(i));
    if (tabNumbers) DrawTabNumbers(overlay.DC(), form);
    const HBRUSH brush = CreateSolidBrush(kHandle);
    if (!brush) throw Win32Error("CreateSolidBrush");
    for (const TControl* control : selected) {
        if (control == form) continue;
        const RECT bounds = DesignBounds(control);
        for (int i = 0; i < kDesignHandleCount; ++i) {
            const RECT r = DesignHandleRect(bounds, i);
            if (control == selected.front()) FillRect(overlay.DC(), &r, brush);
            else FrameRect(overlay.DC(), &r, brush);
        }
    }
    DeleteObject(brush);
}
