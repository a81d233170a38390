/*
 * Turns a designed form into a flat list of coloured rectangles, some with text, and draws them
 * with GDI. The list's order is the drawing order: outlines and names from the control tree, then
 * tab numbers, then handles on top. Hit testing uses the same handle rectangles as drawing, so a
 * click meets what is shown. Control marks are in the form's client coordinates, but a single mark
 * is drawn from 0,0, its caller having placed the window or the origin.
 */
#include "design_overlay.h"
#include <algorithm>
#include "vcl/controls.h"
#include "vcl/win32_error.h"
#include "window_dc.h"

namespace {

constexpr int kHandleSize = 6, kOutlineWidth = 2;
constexpr COLORREF kOutline = RGB(0, 96, 192), kLabelGround = RGB(255, 255, 225);
constexpr COLORREF kHandle = RGB(0, 0, 0), kGuide = RGB(230, 0, 110), kBand = RGB(64, 64, 64);
constexpr COLORREF kTabNumber = RGB(255, 255, 255), kTabNumberGround = RGB(192, 0, 0);

// The names' font, selected into a device context while it lives.
class TMarkFont {
public:
    explicit TMarkFont(HDC dc) : FDC(dc) {
        // The negative height asks for a character height of 11, without the internal leading. If
        // the creation fails, the device context's present font stays in use.
        FFont = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
        if (FFont) FPrevious = SelectObject(dc, FFont);
    }
    ~TMarkFont() {
        // The old font goes back first: a font must not be deleted while it is selected into a
        // device context.
        if (FPrevious) SelectObject(FDC, FPrevious);
        if (FFont) DeleteObject(FFont);
    }
    TMarkFont(const TMarkFont&) = delete;
    TMarkFont& operator=(const TMarkFont&) = delete;

private:
    HDC FDC;
    HFONT FFont = nullptr;
    HGDIOBJ FPrevious = nullptr;
};

std::u16string Wide(const std::string& text) { return String(text).Data(); }

// The four sides of r, width wide, in colour.
void AddFrame(const RECT& r, int width, COLORREF colour, std::vector<TDesignMark>& marks) {
    // The sides overlap at the corners, which does not show in one colour. For 0,0,10,10 and width
    // 2 the top is 0,0,10,2 and the bottom 0,8,10,10.
    for (const RECT& edge :
         {RECT{r.left, r.top, r.right, r.top + width}, RECT{r.left, r.bottom - width, r.right, r.bottom},
          RECT{r.left, r.top, r.left + width, r.bottom}, RECT{r.right - width, r.top, r.right, r.bottom}})
        marks.push_back(TDesignMark{edge, colour, {}});
}

// Adds a control's outline and label before those of its children, so that the children's marks
// lie over their container's.
void AddControl(const TControl* control, HDC measure, std::vector<TDesignMark>& marks) {
    const RECT b = DesignBounds(control);
    const int w = kOutlineWidth;
    AddFrame(b, w, kOutline, marks);
    // On a ground of its own: readable over whatever the control shows; cut at its right edge.
    const std::string label = control->Name().ToUtf8() + ": " + control->ClassName();
    const std::u16string wide = Wide(label);
    // The height of 13 stands if measuring fails.
    SIZE size{0, 13};
    GetTextExtentPoint32W(measure, reinterpret_cast<LPCWSTR>(wide.c_str()), static_cast<int>(wide.size()), &size);
    // Four pixels are spare around the text. In a control 50 wide at 0, a name 80 wide is cut from
    // 86 to 48, inside the right outline.
    const RECT text{b.left + w, b.top + w, std::min<LONG>(b.left + w + size.cx + 4, b.right - w),
                    std::min<LONG>(b.top + w + size.cy, b.bottom - w)};
    // A control 4 wide has no room between its outlines (left 2, right 2) and gets no label.
    if (text.right > text.left && text.bottom > text.top) marks.push_back(TDesignMark{text, kLabelGround, label});
    if (auto* container = dynamic_cast<const TWinControl*>(control))
        for (int i = 0; i < container->ControlCount(); ++i) AddControl(container->Controls(i), measure, marks);
}

// Each windowed control's TabOrder in a box at its top left corner.
void AddTabNumbers(const TWinControl* container, std::vector<TDesignMark>& marks) {
    for (int i = 0; i < container->ControlCount(); ++i) {
        auto* control = dynamic_cast<const TWinControl*>(container->Controls(i));
        if (!control) continue;
        const RECT b = DesignBounds(control);
        marks.push_back(TDesignMark{RECT{b.left, b.top, b.left + 18, b.top + 16}, kTabNumberGround,
                                    std::to_string(control->TabOrder()), kTabNumber});
        AddTabNumbers(control, marks);
    }
}

} // namespace

// Gives the bounds relative to the topmost parent, whose own position is left out. A button at 5,5
// in a panel at 20,10 on the form starts at 25,15.
RECT DesignBounds(const TControl* control) {
    RECT r{control->Left(), control->Top(), control->Left() + control->Width(), control->Top() + control->Height()};
    // Up to the form: each parent's place within its own parent.
    for (const TWinControl* p = control->Parent(); p && p->Parent(); p = p->Parent())
        OffsetRect(&r, p->Left(), p->Top());
    return r;
}

// Handles run clockwise from 0 at the top left: 2 is top right, 4 bottom right, 7 the middle of
// the left side. The right and bottom edges are exclusive, hence the -1. handle must be from 0 to
// kDesignHandleCount - 1, as it is not checked.
RECT DesignHandleRect(const RECT& b, int handle, const RECT& area) {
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
    // Keeps the whole handle inside the area: at left edge 0 the centred position -3 becomes 0.
    // The lower limit is applied last, so it wins in an area narrower than a handle.
    const int x = std::max<int>(area.left, std::min<int>(c.x - kHandleSize / 2, area.right - kHandleSize));
    const int y = std::max<int>(area.top, std::min<int>(c.y - kHandleSize / 2, area.bottom - kHandleSize));
    return RECT{x, y, x + kHandleSize, y + kHandleSize};
}

// Each 6 pixel handle takes clicks on 8 by 8 pixels. Where the handles of a small control overlap,
// the lowest index wins; -1 means none was hit.
int DesignHandleAt(const RECT& bounds, POINT point, const RECT& area) {
    for (int i = 0; i < kDesignHandleCount; ++i) {
        RECT r = DesignHandleRect(bounds, i, area);
        InflateRect(&r, 1, 1);
        if (PtInRect(&r, point)) return i;
    }
    return -1;
}

RECT DesignArea(const TWinControl* form) { return form->ClientRect(); }

std::vector<TDesignMark> DesignMarks(const TWinControl* form, const std::vector<const TControl*>& selected,
                                     bool tabNumbers) {
    std::vector<TDesignMark> marks;
    {
        // This device context only measures the names; nothing is drawn on it.
        const TWindowDC screen(nullptr, DCX_CACHE);
        const TMarkFont font(screen.DC());
        for (int i = 0; i < form->ControlCount(); ++i) AddControl(form->Controls(i), screen.DC(), marks);
    }
    if (tabNumbers) AddTabNumbers(form, marks);
    // The first selected control gets solid handles and the others hollow ones, so the order of
    // selected matters. The form itself gets none.
    for (const TControl* control : selected) {
        if (control == form) continue;
        for (int i = 0; i < kDesignHandleCount; ++i)
            marks.push_back(TDesignMark{DesignHandleRect(DesignBounds(control), i, DesignArea(form)),
                                        kHandle,
                                        {},
                                        kDesignLabelColour,
                                        control != selected.front()});
    }
    return marks;
}

// The points may come in either order, and the + 1 takes in the far one: from 10,10 to 4,20 gives
// 4,10,11,21, and two equal points still give one pixel.
std::vector<TDesignMark> BandMarks(POINT from, POINT to) {
    std::vector<TDesignMark> marks;
    AddFrame(
        RECT{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1}, 1,
        kBand, marks);
    return marks;
}

// Makes each guide a line one pixel thick across the whole span. A vertical guide at 40, with
// origin 0,0 and a span of 200 by 100, becomes 40,0,41,100.
std::vector<TDesignMark> GuideMarks(const std::vector<TDesignGuide>& guides, POINT origin, SIZE span) {
    std::vector<TDesignMark> marks;
    for (const TDesignGuide& g : guides)
        marks.push_back(TDesignMark{g.Vertical
                                        ? RECT{origin.x + g.At, origin.y, origin.x + g.At + 1, origin.y + span.cy}
                                        : RECT{origin.x, origin.y + g.At, origin.x + span.cx, origin.y + g.At + 1},
                                    kGuide,
                                    {}});
    return marks;
}

void DrawDesignMark(HDC dc, const TDesignMark& mark) {
    RECT r{0, 0, mark.Bounds.right - mark.Bounds.left, mark.Bounds.bottom - mark.Bounds.top};
    const HBRUSH brush = CreateSolidBrush(mark.Colour);
    if (!brush) throw Win32Error("CreateSolidBrush");
    // A hollow mark is white inside a one pixel border of its colour.
    if (mark.Hollow) {
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FrameRect(dc, &r, brush);
    } else {
        FillRect(dc, &r, brush);
    }
    // Freed before the text is converted, as an exception from there would leak the brush.
    DeleteObject(brush);
    if (mark.Text.empty()) return;
    const TMarkFont font(dc);
    const std::u16string wide = Wide(mark.Text);
    r.left += 2;
    SetTextColor(dc, mark.TextColour);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(wide.c_str()), static_cast<int>(wide.size()), &r,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void DrawDesignOverlay(TWinControl* form, const std::vector<const TControl*>& selected) {
    // Without DCX_CLIPCHILDREN: the marks go over the child windows.
    const TWindowDC dc(form->Handle(), DCX_CACHE | DCX_CLIPSIBLINGS);
    for (const TDesignMark& mark : DesignMarks(form, selected)) {
        POINT previous{};
        // Moves the origin to the mark's corner, since DrawDesignMark draws from 0,0; the previous
        // origin is put back before the next mark.
        SetViewportOrgEx(dc.DC(), mark.Bounds.left, mark.Bounds.top, &previous);
        DrawDesignMark(dc.DC(), mark);
        SetViewportOrgEx(dc.DC(), previous.x, previous.y, nullptr);
    }
}
