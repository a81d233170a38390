// The mouse and the keys on the designed form: selecting, placing, moving (into a panel or out of
// one), resizing, nudging and removing its controls.
#include "design_window.h"
#include <algorithm>
#include <windowsx.h>
#include "design_overlay.h"
#include "panel/api/report_message.h"
#include "rtl/exceptions.h"
#include "rtl/form_writer.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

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

bool TDesignWindow::DesignHook(void* self, TWinControl* control, TMessage& message) {
    auto* window = static_cast<TDesignWindow*>(self);
    if (!window->FDocument) return false;
    try {
        return window->SurfaceMessage(control, message);
    } catch (const Exception& e) {
        window->SetStatus(e.Message().ToUtf8());
        return true;
    }
}

bool TDesignWindow::SurfaceMessage(TWinControl* control, TMessage& m) {
    TForm& form = Form();
    if (m.Msg == WM_NCCREATE) {
        // A panel asked before its context is made reports that creation.
        static const UINT report = RegisterWindowMessageA(OpenGLWrelReportMessageName);
        TMessage ask{report, 0, 0, 0};
        control->Dispatch(&ask);
        return false;
    }
    if (m.Msg == WM_PAINT) {
        RequestOverlay();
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
                        BindProposedHandler(hit, event);
                        break;
                    }
        } else if (m.Msg == WM_RBUTTONUP) {
            // What is under the mouse is what the menu acts on, unless it is selected already.
            SetFocus(form.Handle());
            TControl* hit = ControlAt(&form, p);
            if (!FSelection.Contains(hit ? static_cast<TComponent*>(hit) : &form))
                Select(hit ? static_cast<TComponent*>(hit) : &form);
            POINT screen = p;
            MapWindowPoints(form.Handle(), HWND_DESKTOP, &screen, 1);
            ContextMenu(screen);
        }
        m.Result = 0;
        return true;
    }
    // The form's frame neither moves nor sizes it: its place and size are edits in the property grid.
    if (m.Msg == WM_NCLBUTTONDOWN || m.Msg == WM_NCLBUTTONDBLCLK) {
        SetFocus(form.Handle());
        Select(&form);
        return true;
    }
    return false;
}

void TDesignWindow::MouseDown(POINT p) {
    FDrag.Press(p);
    if (FPalette->Placing()) return FDrag.Start(TDesignDrag::TKind::Place);
    if (FTabOrderMode) return TabOrderClick(p);
    // What a move or a resize commits against; placing is an edit that keeps its own.
    const std::string before = FDocument->Text();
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
        if (!toggle) Select(&Form());
        return FDrag.Start(TDesignDrag::TKind::Band);
    }
    if (toggle) {
        std::vector<TComponent*> items = FSelection.Items();
        items.erase(std::remove(items.begin(), items.end(), &Form()), items.end());
        TDesignSelection toggled;
        toggled.Assign(items);
        toggled.Toggle(hit);
        Select(toggled.Items().empty() ? std::vector<TComponent*>{&Form()} : toggled.Items());
        return;
    }
    if (!FSelection.Contains(hit)) Select(hit);
    start(TDesignDrag::TKind::Move, -1);
}

void TDesignWindow::MouseMove(POINT p) {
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
    SetSelectionBounds(controls, bounds);
    RedrawWindow(Form().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DrawOverlay();
}

void TDesignWindow::SetSelectionBounds(const std::vector<TControl*>& controls, const std::vector<RECT>& bounds) {
    for (std::size_t i = 0; i < controls.size(); ++i) FDocument->SetBounds(controls[i], bounds[i]);
}

void TDesignWindow::Band(POINT p) {
    // The band is one of the marks drawn over the form.
    FDrag.BandTo(p);
    RedrawWindow(Form().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DrawOverlay();
}

void TDesignWindow::MouseUp(POINT p) {
    const TDesignDrag::TKind drag = FDrag.Release();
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
        Select(items.empty() ? std::vector<TComponent*>{&Form()} : items);
    } else if (drag == TDesignDrag::TKind::Move || drag == TDesignDrag::TKind::Resize) {
        try {
            MouseMove(p);
            const std::vector<TControl*> moved = FSelection.Controls(&Form());
            if (drag == TDesignDrag::TKind::Move && moved.size() == 1) MoveInto(ContainerAt(Form(), p, moved.front()));
        } catch (const Exception& e) { SetStatus(e.Message().ToUtf8()); }
        FDrag.ClearGuides();
        Commit(FDrag.Before());
    }
}

RECT TDesignWindow::Snapped(const std::vector<TControl*>& dragged, RECT bounds, TMovedEdges moved) {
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

void TDesignWindow::MoveInto(TWinControl* container) {
    auto* control = dynamic_cast<TControl*>(FSelection.Primary());
    if (!control || control == &Form() || control->Parent() == container) return;
    const RECT r = DesignBounds(control);
    const POINT origin = ClientOrigin(Form(), container);
    // Its window is made anew in the container: the diagnostics report that creation.
    AskReports();
    FDocument->Reparent(control, container,
                        RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y});
    SetStatus("moved " + NameOf(control) + " into " + NameOf(container));
}

void TDesignWindow::Place(const RECT& r) {
    TClass cls = FPalette->Take();
    TComponent* placed = nullptr;
    TWinControl* container = ContainerAt(Form(), FDrag.Pressed());
    Edit([&] {
        placed = FDocument->Place(cls, "");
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
            if (container != &Form()) FDocument->Reparent(control, container, bounds);
            else FDocument->SetBounds(control, bounds);
        }
        FSelection.Set(placed);
        SetStatus("placed " + NameOf(placed) + ": " + cls->Name);
    });
}

void TDesignWindow::Nudge(int dx, int dy, int dw, int dh) {
    const std::vector<TControl*> controls = FSelection.Controls(&Form());
    std::vector<RECT> bounds;
    for (TControl* c : controls)
        bounds.push_back(RECT{c->Left() + dx, c->Top() + dy, c->Left() + dx + std::max(1, c->Width() + dw),
                              c->Top() + dy + std::max(1, c->Height() + dh)});
    Edit([&] { SetSelectionBounds(controls, bounds); });
}

void TDesignWindow::RemoveSelected() {
    const std::vector<TControl*> controls = FSelection.Controls(&Form());
    if (controls.empty()) return;
    Edit([&] {
        std::string names;
        FSelection.Set(&Form());
        // Each once: one that sits inside another selected goes with it.
        std::vector<TControl*> outer;
        for (TControl* c : controls) {
            names += (names.empty() ? "" : ", ") + NameOf(c);
            bool inside = false;
            for (const TControl* p = c->Parent(); p; p = p->Parent())
                inside = inside || std::find(controls.begin(), controls.end(), p) != controls.end();
            if (!inside) outer.push_back(c);
        }
        for (TControl* c : outer) FDocument->Remove(c);
        SetStatus("removed " + names);
    });
}
