// The mouse and the keys on the designed form: selecting, placing, moving (into a panel or out of
// one), resizing, nudging and removing its controls.
#include "design_window.h"
#include <algorithm>
#include <windowsx.h>
#include "design_overlay.h"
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
        static const UINT report = RegisterWindowMessageA("OpenGLWrel.ContextReport");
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
        }
        m.Result = 0;
        return true;
    }
    if (m.Msg == WM_KEYDOWN) return Key(static_cast<WORD>(m.WParam));
    // The form's frame neither moves nor sizes it: its place and size are edits in the property grid.
    if (m.Msg == WM_NCLBUTTONDOWN || m.Msg == WM_NCLBUTTONDBLCLK) {
        SetFocus(form.Handle());
        Select(&form);
        return true;
    }
    return false;
}

void TDesignWindow::MouseDown(POINT p) {
    FPressed = p;
    if (FPlacing) {
        FDrag = TDrag::Place;
        return;
    }
    // What a move or a resize commits against; placing is an edit that keeps its own.
    FBeforeDrag = WriteComponentToText(&Form());
    auto* selected = dynamic_cast<TControl*>(FSelected);
    if (selected && selected != &Form()) {
        FHandle = DesignHandleAt(DesignBounds(selected), p, DesignArea(&Form()));
        if (FHandle >= 0) {
            FDrag = TDrag::Resize;
            FStartBounds = RECT{selected->Left(), selected->Top(), selected->Left() + selected->Width(),
                                selected->Top() + selected->Height()};
            return;
        }
    }
    TControl* hit = ControlAt(&Form(), p);
    Select(hit ? static_cast<TComponent*>(hit) : &Form());
    if (!hit) return;
    FDrag = TDrag::Move;
    FStartBounds = RECT{hit->Left(), hit->Top(), hit->Left() + hit->Width(), hit->Top() + hit->Height()};
}

void TDesignWindow::MouseMove(POINT p) {
    auto* selected = dynamic_cast<TControl*>(FSelected);
    if (!selected || (FDrag != TDrag::Move && FDrag != TDrag::Resize)) return;
    const int dx = p.x - FPressed.x, dy = p.y - FPressed.y;
    RECT r = FStartBounds;
    TMovedEdges moved{true, true, true, true};
    if (FDrag == TDrag::Move) {
        OffsetRect(&r, dx, dy);
    } else {
        // Handles clockwise from the top left: which edges each one moves.
        static const bool left[] = {1, 0, 0, 0, 0, 0, 1, 1}, top[] = {1, 1, 1, 0, 0, 0, 0, 0};
        static const bool right[] = {0, 0, 1, 1, 1, 0, 0, 0}, bottom[] = {0, 0, 0, 0, 1, 1, 1, 0};
        moved = TMovedEdges{left[FHandle], top[FHandle], right[FHandle], bottom[FHandle]};
        if (moved.Left) r.left = std::min(r.left + dx, r.right - 1);
        if (moved.Top) r.top = std::min(r.top + dy, r.bottom - 1);
        if (moved.Right) r.right = std::max(r.right + dx, r.left + 1);
        if (moved.Bottom) r.bottom = std::max(r.bottom + dy, r.top + 1);
    }
    r = Snapped(selected, r, moved);
    selected->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    RedrawWindow(Form().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DrawOverlay();
}

void TDesignWindow::MouseUp(POINT p) {
    const TDrag drag = FDrag;
    FDrag = TDrag::None;
    if (drag == TDrag::Place) {
        RECT r{std::min(FPressed.x, p.x), std::min(FPressed.y, p.y), std::max(FPressed.x, p.x),
               std::max(FPressed.y, p.y)};
        Place(r);
    } else if (drag == TDrag::Move || drag == TDrag::Resize) {
        MouseMove(p);
        if (drag == TDrag::Move) {
            try {
                MoveInto(ContainerAt(Form(), p, dynamic_cast<TControl*>(FSelected)));
            } catch (const Exception& e) { SetStatus(e.Message().ToUtf8()); }
        }
        FGuides.clear();
        Commit(FBeforeDrag);
    }
}

RECT TDesignWindow::Snapped(const TControl* control, RECT bounds, TMovedEdges moved) {
    FGuides.clear();
    TWinControl* parent = control->Parent();
    if (!parent || GetKeyState(VK_MENU) < 0) return bounds;
    std::vector<RECT> siblings;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        if (c != control && c->Visible())
            siblings.push_back(RECT{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()});
    }
    FGuideOrigin = ClientOrigin(Form(), parent);
    const RECT client = parent->ClientRect();
    FGuideSpan = SIZE{client.right - client.left, client.bottom - client.top};
    TSnapped snapped = SnapBounds(bounds, moved, siblings, FGuideSpan, FSettings);
    FGuides = std::move(snapped.Guides);
    return snapped.Bounds;
}

void TDesignWindow::MoveInto(TWinControl* container) {
    auto* control = dynamic_cast<TControl*>(FSelected);
    if (!control || control == &Form() || control->Parent() == container) return;
    const RECT r = DesignBounds(control);
    const POINT origin = ClientOrigin(Form(), container);
    // Its window is made anew in the container: the diagnostics report that creation.
    AskReports();
    control->SetParent(container);
    control->SetBounds(r.left - origin.x, r.top - origin.y, r.right - r.left, r.bottom - r.top);
    SetStatus("moved " + NameOf(control) + " into " + NameOf(container));
}

void TDesignWindow::Place(const RECT& r) {
    TClass cls = FPlacing;
    FPlacing = nullptr;
    FParts.Classes->SetItemIndex(-1);
    TComponent* placed = nullptr;
    TWinControl* container = ContainerAt(Form(), FPressed);
    Edit([&] {
        placed = FDocument->Place(cls, "");
        if (auto* control = dynamic_cast<TControl*>(placed)) {
            const bool dragged = r.right - r.left >= kClickSlop || r.bottom - r.top >= kClickSlop;
            if (container != &Form()) control->SetParent(container);
            const POINT origin = ClientOrigin(Form(), container);
            RECT local = r;
            OffsetRect(&local, -origin.x, -origin.y);
            if (!dragged) local = RECT{local.left, local.top, local.left + control->Width(), local.top + control->Height()};
            // On the grid: the pressed corner, and the dragged one; a click keeps the class's size.
            if (FSettings.SnapToGrid && FSettings.GridSize > 1 && GetKeyState(VK_MENU) >= 0) {
                const int g = FSettings.GridSize;
                const SIZE size{local.right - local.left, local.bottom - local.top};
                local.left = SnapToGrid(local.left, g);
                local.top = SnapToGrid(local.top, g);
                local.right = dragged ? std::max<LONG>(SnapToGrid(local.right, g), local.left + g) : local.left + size.cx;
                local.bottom = dragged ? std::max<LONG>(SnapToGrid(local.bottom, g), local.top + g) : local.top + size.cy;
            }
            control->SetBounds(local.left, local.top, local.right - local.left, local.bottom - local.top);
        }
        FSelected = placed;
        SetStatus("placed " + NameOf(placed) + ": " + cls->Name);
    });
}

bool TDesignWindow::Key(WORD key) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (ctrl) return CommandKey(key);
    const int step = 1;
    switch (key) {
    case VK_LEFT: shift ? Nudge(0, 0, -step, 0) : Nudge(-step, 0, 0, 0); return true;
    case VK_RIGHT: shift ? Nudge(0, 0, step, 0) : Nudge(step, 0, 0, 0); return true;
    case VK_UP: shift ? Nudge(0, 0, 0, -step) : Nudge(0, -step, 0, 0); return true;
    case VK_DOWN: shift ? Nudge(0, 0, 0, step) : Nudge(0, step, 0, 0); return true;
    case VK_DELETE: RemoveSelected(); return true;
    case VK_ESCAPE:
        FPlacing = nullptr;
        Select(&Form());
        return true;
    default: return false;
    }
}

void TDesignWindow::Nudge(int dx, int dy, int dw, int dh) {
    auto* c = dynamic_cast<TControl*>(FSelected);
    if (!c || c == &Form()) return;
    Edit([&] {
        c->SetBounds(c->Left() + dx, c->Top() + dy, std::max(1, c->Width() + dw), std::max(1, c->Height() + dh));
    });
}

void TDesignWindow::RemoveSelected() {
    TComponent* c = FSelected;
    if (!c || c == &Form()) return;
    Edit([&] {
        FSelected = &Form();
        const std::string name = NameOf(c);
        FDocument->Remove(c);
        SetStatus("removed " + name);
    });
}
