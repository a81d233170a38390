// The design surface: the form shown in its area, and the mouse on it: selecting, placing, moving
// (into a panel or out of one) and resizing its controls.
#include "design_surface.h"
#include <algorithm>
#include <windowsx.h>
#include "design_overlay.h"
#include "design_palette.h"
#include "design_selection.h"
#include "design_settings.h"
#include "designer.h"
#include "panel/api/report_message.h"
#include "rtl/exceptions.h"
#include "vcl/design.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace {

constexpr int kClickSlop = 4; // a press that moved less than this places at the class's own size

// The deepest control of container under p (container's client coordinates) or null; passed over
// are except and what it holds.
TControl* ControlAt(TWinControl* container, POINT p, const TControl* except = nullptr) {
    for (int i = container->ControlCount(); i-- > 0;) {
        TControl* c = container->Controls(i);
        if (!c->Visible() || c == except) continue;
        const RECT r{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
        if (!PtInRect(&r, p)) continue;
        if (auto* inner = dynamic_cast<TWinControl*>(c)) {
            if (TControl* deeper = ControlAt(inner, POINT{p.x - c->Left(), p.y - c->Top()}, except)) return deeper;
        }
        return c;
    }
    return nullptr;
}

// The framework's plain panel holds what is placed or dropped on it; the rest goes on the form.
// A moved control (except) is never its own container, nor is what it holds.
TWinControl* ContainerAt(TForm& form, POINT p, const TControl* except = nullptr) {
    for (TControl* c = ControlAt(&form, p, except); c; c = c->Parent())
        if (auto* panel = dynamic_cast<TPanel*>(c)) return panel;
    return &form;
}

// Where the container's client area is in the form's client coordinates.
POINT ClientOrigin(TForm& form, TWinControl* container) {
    if (container == &form) return POINT{0, 0};
    const RECT inner = DesignBounds(container);
    return POINT{inner.left, inner.top};
}

} // namespace

TDesignSurface::TDesignSurface(TWinControl* host, TDesignSurfaceOwner& owner, TDesignSelection& selection,
                               TDesignPalette& palette, const TDesignSettings& settings)
    : FOwner(owner), FSelection(selection), FPalette(palette), FSettings(settings),
      FArea(new TDesignSurfaceArea(host)) {
    FArea->OnScrolled = [this] { FOwner.DrawOverlay(); };
    SetDesignMessageHook(&TDesignSurface::Hook, this);
}

TDesignSurface::~TDesignSurface() {
    // The area is the host's and may outlive this.
    FArea->OnScrolled = nullptr;
    SetDesignMessageHook(nullptr, nullptr);
}

TForm& TDesignSurface::Form() const { return Document().Form(); }

TDesignForm& TDesignSurface::Document() const { return *FOwner.Document(); }

void TDesignSurface::Embed(TForm& form) {
    // The form lives inside the design window, framed as it will be, at its own place within the
    // area: its Left and Top stay what the form stores.
    HWND window = form.Handle();
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE,
                      (style & ~static_cast<LONG_PTR>(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) |
                          WS_CHILD | WS_CLIPSIBLINGS);
    SetParent(window, FArea->Canvas());
    SetWindowPos(window, HWND_TOP, form.Left(), form.Top(), 0, 0, SWP_NOSIZE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    Fit();
}

void TDesignSurface::Fit() {
    // The frame's right and bottom on the canvas, with a margin where the mouse can grab nothing.
    constexpr int kMargin = 8;
    RECT frame{};
    GetWindowRect(Form().Handle(), &frame);
    MapWindowPoints(HWND_DESKTOP, FArea->Canvas(), reinterpret_cast<POINT*>(&frame), 2);
    FArea->Fit(SIZE{frame.right + kMargin, frame.bottom + kMargin});
}

bool TDesignSurface::Hook(void* self, TWinControl* control, TMessage& message) {
    auto* surface = static_cast<TDesignSurface*>(self);
    if (!surface->FOwner.Document()) return false;
    try {
        return surface->Message(control, message);
    } catch (const Exception& e) {
        surface->FOwner.SetStatus(e.Message().ToUtf8());
        return true;
    }
}

bool TDesignSurface::Message(TWinControl* control, TMessage& m) {
    TForm& form = Form();
    if (m.Msg == WM_NCCREATE) {
        // A panel asked before its context is made reports that creation.
        static const UINT report = RegisterWindowMessageA(OpenGLWrelReportMessageName);
        TMessage ask{report, 0, 0, 0};
        control->Dispatch(&ask);
        return false;
    }
    if (m.Msg == WM_PAINT) {
        FOwner.RequestOverlay();
        return false;
    }
    if (control != &form && !form.HandleAllocated()) return false;
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && m.Msg != WM_MOUSEWHEEL) {
        POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        MapWindowPoints(control->Handle(), form.Handle(), &p, 1);
        if (m.Msg == WM_LBUTTONDOWN) {
            SetCapture(control->Handle());
            SetFocus(form.Handle());
            MouseDown(p);
        } else if (m.Msg == WM_MOUSEMOVE) {
            MouseMove(p);
        } else if (m.Msg == WM_LBUTTONUP) {
            if (GetCapture() == control->Handle()) ReleaseCapture();
            MouseUp(p);
        } else if (m.Msg == WM_LBUTTONDBLCLK) {
            // A control's main event: what it draws with, else what a click does.
            if (TControl* hit = ControlAt(&form, p))
                for (const char* event : {"OnPaint", "OnClick"})
                    if (const TPropInfo* prop = hit->ClassType()->FindProp(event);
                        prop && prop->Type->Kind == TTypeKind::Method) {
                        FOwner.BindProposedHandler(hit, event);
                        break;
                    }
        } else if (m.Msg == WM_RBUTTONUP) {
            // What is under the mouse is what the menu acts on, unless it is selected already.
            SetFocus(form.Handle());
            TControl* hit = ControlAt(&form, p);
            if (!FSelection.Contains(hit ? static_cast<TComponent*>(hit) : &form))
                FOwner.Select({hit ? static_cast<TComponent*>(hit) : &form});
            POINT screen = p;
            MapWindowPoints(form.Handle(), HWND_DESKTOP, &screen, 1);
            FOwner.ContextMenu(screen);
        }
        m.Result = 0;
        return true;
    }
    // The form's frame neither moves nor sizes it: its place and size are edits in the property grid.
    if (m.Msg == WM_NCLBUTTONDOWN || m.Msg == WM_NCLBUTTONDBLCLK) {
        SetFocus(form.Handle());
        FOwner.Select({&form});
        return true;
    }
    return false;
}

void TDesignSurface::MouseDown(POINT p) {
    FDrag.Press(p);
    if (FPalette.Placing()) return FDrag.Start(TDesignDrag::TKind::Place);
    if (FTabOrderMode) return TabOrderClick(p);
    // What a move or a resize commits against; placing is an edit that keeps its own.
    const std::string before = Document().Text();
    const auto start = [&](TDesignDrag::TKind kind, int handle) {
        std::vector<RECT> bounds;
        for (TControl* c : FSelection.Controls(&Form()))
            bounds.push_back(RECT{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()});
        FDrag.Start(kind, std::move(bounds), before, handle);
    };
    auto* primary = dynamic_cast<TControl*>(FSelection.Primary());
    if (primary && primary != &Form()) {
        const int handle = DesignHandleAt(DesignBounds(primary), p, DesignArea(&Form()));
        if (handle >= 0) return start(TDesignDrag::TKind::Resize, handle);
    }
    TControl* hit = ControlAt(&Form(), p);
    const bool toggle = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0;
    if (!hit) {
        // On the bare form: a rubber band, adding to the selection with Shift or Ctrl.
        if (!toggle) FOwner.Select({&Form()});
        return FDrag.Start(TDesignDrag::TKind::Band);
    }
    if (toggle) {
        std::vector<TComponent*> items = FSelection.Items();
        items.erase(std::remove(items.begin(), items.end(), &Form()), items.end());
        TDesignSelection toggled;
        toggled.Assign(items);
        toggled.Toggle(hit);
        FOwner.Select(toggled.Items().empty() ? std::vector<TComponent*>{&Form()} : toggled.Items());
        return;
    }
    if (!FSelection.Contains(hit)) FOwner.Select({hit});
    start(TDesignDrag::TKind::Move, -1);
}

void TDesignSurface::MouseMove(POINT p) {
    if (FDrag.Kind() == TDesignDrag::TKind::Band) return Band(p);
    if (FDrag.Kind() != TDesignDrag::TKind::Move && FDrag.Kind() != TDesignDrag::TKind::Resize) return;
    const std::vector<TControl*> controls = FSelection.Controls(&Form());
    if (controls.empty() || controls.size() != FDrag.Count()) return;
    std::vector<RECT> bounds = FDrag.BoundsAt(p);
    // The primary lines up with the grid and the guides; the others keep their places beside it.
    const RECT dragged = bounds.front(), snapped = Snapped(controls, dragged, FDrag.Moved());
    for (RECT& r : bounds) {
        r.left += snapped.left - dragged.left;
        r.top += snapped.top - dragged.top;
        r.right = std::max(r.right + snapped.right - dragged.right, r.left + 1);
        r.bottom = std::max(r.bottom + snapped.bottom - dragged.bottom, r.top + 1);
    }
    SetBounds(controls, bounds);
    // Where the primary is now, as the property grid will show it.
    const TControl* primary = controls.front();
    FOwner.SetStatus(NameOf(primary) + ": " + std::to_string(primary->Left()) + ", " + std::to_string(primary->Top()) +
                     ", " + std::to_string(primary->Width()) + " x " + std::to_string(primary->Height()));
    Redraw();
}

void TDesignSurface::Band(POINT p) {
    // The band is one of the marks drawn over the form.
    FDrag.BandTo(p);
    Redraw();
}

void TDesignSurface::MouseUp(POINT p) {
    const TDesignDrag::TKind drag = FDrag.Kind();
    if (drag == TDesignDrag::TKind::Move || drag == TDesignDrag::TKind::Resize) {
        try {
            // To where the button is let go, which the last move may not have reached.
            MouseMove(p);
            const std::vector<TControl*> moved = FSelection.Controls(&Form());
            if (drag == TDesignDrag::TKind::Move && moved.size() == 1) MoveInto(ContainerAt(Form(), p, moved.front()));
        } catch (const Exception& e) { FOwner.SetStatus(e.Message().ToUtf8()); }
        FDrag.Release();
        FDrag.ClearGuides();
        return FOwner.Commit(FDrag.Before());
    }
    FDrag.Release();
    if (drag == TDesignDrag::TKind::Place) {
        Place(FDrag.From(p));
    } else if (drag == TDesignDrag::TKind::Band) {
        // What the band touches among the form's own controls, its last row and column too.
        RECT band = FDrag.From(p);
        ++band.right;
        ++band.bottom;
        std::vector<TComponent*> items = FSelection.Items();
        items.erase(std::remove(items.begin(), items.end(), &Form()), items.end());
        for (int i = 0; i < Form().ControlCount(); ++i) {
            TControl* c = Form().Controls(i);
            const RECT bounds = DesignBounds(c);
            RECT common{};
            if (c->Visible() && IntersectRect(&common, &bounds, &band)) items.push_back(c);
        }
        FOwner.Select(items.empty() ? std::vector<TComponent*>{&Form()} : items);
    }
}

RECT TDesignSurface::Snapped(const std::vector<TControl*>& dragged, RECT bounds, TMovedEdges moved) {
    FDrag.ClearGuides();
    TWinControl* parent = dragged.front()->Parent();
    if (!parent || GetKeyState(VK_MENU) < 0) return bounds;
    std::vector<RECT> siblings;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c->Visible() && std::find(dragged.begin(), dragged.end(), c) == dragged.end())
            siblings.push_back(RECT{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()});
    }
    const RECT client = parent->ClientRect();
    const SIZE span{client.right - client.left, client.bottom - client.top};
    TSnapped snapped = SnapBounds(bounds, moved, siblings, span, FSettings);
    FDrag.ShowGuides(std::move(snapped.Guides), ClientOrigin(Form(), parent), span);
    return snapped.Bounds;
}

void TDesignSurface::MoveInto(TWinControl* container) {
    auto* control = dynamic_cast<TControl*>(FSelection.Primary());
    if (!control || control == &Form() || control->Parent() == container) return;
    const RECT r = DesignBounds(control);
    const POINT origin = ClientOrigin(Form(), container);
    // Its window is made anew in the container: the diagnostics report that creation.
    FOwner.AskReports();
    Document().Reparent(control, container,
                        RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y});
    FOwner.SetStatus("moved " + NameOf(control) + " into " + NameOf(container));
}

void TDesignSurface::Place(const RECT& r) {
    TClass cls = FPalette.Take();
    TComponent* placed = nullptr;
    TWinControl* container = ContainerAt(Form(), FDrag.Pressed());
    FOwner.Edit([&] {
        placed = Document().Place(cls, "");
        if (auto* control = dynamic_cast<TControl*>(placed)) {
            const bool dragged = r.right - r.left >= kClickSlop || r.bottom - r.top >= kClickSlop;
            const POINT origin = ClientOrigin(Form(), container);
            RECT bounds{r.left - origin.x, r.top - origin.y,
                        r.left - origin.x + (dragged ? r.right - r.left : control->Width()),
                        r.top - origin.y + (dragged ? r.bottom - r.top : control->Height())};
            // On the grid: the pressed corner, and the dragged one; a click keeps the class's size.
            if (FSettings.SnapToGrid && FSettings.GridSize > 1 && GetKeyState(VK_MENU) >= 0) {
                const int g = FSettings.GridSize;
                const SIZE size{bounds.right - bounds.left, bounds.bottom - bounds.top};
                bounds.left = SnapToGrid(bounds.left, g);
                bounds.top = SnapToGrid(bounds.top, g);
                bounds.right =
                    dragged ? std::max<LONG>(SnapToGrid(bounds.right, g), bounds.left + g) : bounds.left + size.cx;
                bounds.bottom =
                    dragged ? std::max<LONG>(SnapToGrid(bounds.bottom, g), bounds.top + g) : bounds.top + size.cy;
            }
            if (container != &Form()) Document().Reparent(control, container, bounds);
            else Document().SetBounds(control, bounds);
        }
        FSelection.Set(placed);
        FOwner.SetStatus("placed " + NameOf(placed) + ": " + cls->Name);
    });
}

void TDesignSurface::Redraw() {
    RedrawWindow(Form().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    FOwner.DrawOverlay();
}
