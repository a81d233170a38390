// TControl: bounds, alignment requests, caption, and the mouse and drag events.
#include <algorithm>
#include <cstdlib>
#include <windowsx.h>
#include "vcl/controls.h"
#include "vcl/dispatch_frame.h"
#include "vcl/menus.h"
#include "vcl/shift_state.h"

// Published for every control, with Name and Tag of TComponent. HelpType, HelpKeyword, HelpContext,
// AlignWithMargins, Anchors, BiDiMode, ParentCustomHint and Cursor are kept and streamed only.
static const TPropInfo ControlProps[] = {
    OrdProp<&TControl::Left, &TControl::SetLeft>("Left", &TypeInfo_Integer),
    OrdProp<&TControl::Top, &TControl::SetTop>("Top", &TypeInfo_Integer),
    OrdProp<&TControl::Width, &TControl::SetWidth>("Width", &TypeInfo_Integer),
    OrdProp<&TControl::Height, &TControl::SetHeight>("Height", &TypeInfo_Integer),
    OrdProp<&TControl::Cursor, &TControl::SetCursor>("Cursor", &TypeInfo_TCursor).WithDefault(crDefault),
    StrProp<&TControl::Hint, &TControl::SetHint>("Hint"),
    OrdProp<&TControl::HelpType, &TControl::SetHelpType>("HelpType", &TypeInfo_THelpType).WithDefault(htContext),
    StrProp<&TControl::HelpKeyword, &TControl::SetHelpKeyword>("HelpKeyword"),
    OrdProp<&TControl::HelpContext, &TControl::SetHelpContext>("HelpContext", &TypeInfo_Integer).WithDefault(0),
    OrdProp<&TControl::AlignWithMargins, &TControl::SetAlignWithMargins>("AlignWithMargins", &TypeInfo_Boolean)
        .WithDefault(false),
    OrdProp<&TControl::Anchors, &TControl::SetAnchors>("Anchors", &TypeInfo_TAnchors)
        .WithDefault((TAnchors() << akLeft << akTop).Bits()),
    OrdProp<&TControl::BiDiMode, &TControl::SetBiDiMode>("BiDiMode", &TypeInfo_TBiDiMode).WithDefault(bdLeftToRight),
    OrdProp<&TControl::ParentCustomHint, &TControl::SetParentCustomHint>("ParentCustomHint", &TypeInfo_Boolean)
        .WithDefault(true),
};

const TClassInfo TControl::StaticClass = {"TControl", &TComponent::StaticClass, &CreateInstance<TControl>, ControlProps,
                                          sizeof ControlProps / sizeof ControlProps[0]};

namespace {
// The one drag operation of the application.
struct DragState {
    // The control being dragged. Non-null means a drag is running, and BeginDrag then refuses
    // another.
    TControl* Source = nullptr;
    // The windowed control last found under the mouse, null over foreign windows. The destructor
    // of TControl clears it when that control goes.
    TWinControl* Target = nullptr;
    // The target's last answer from OnDragOver; EndDrag drops only when it is true.
    bool Accepted = false;
    // The last mouse position in the target's client coordinates, reused for the leave and drop
    // events, which have no newer one.
    POINT TargetPoint{};
};
DragState g_drag;

// An event handler destroyed the control whose message is being handled: touch nothing of it.
bool Gone(const TControl* control) { return TDispatchFrame::Destroyed(control); }

// The control's own window or the nearest ancestor's, null when none has been made.
// HandleAllocated is asked first because Handle() would create a window.
HWND WindowOf(const TControl* control) {
    for (const TControl* c = control; c; c = c->Parent())
        if (auto* wc = dynamic_cast<const TWinControl*>(c); wc && wc->HandleAllocated())
            return const_cast<TWinControl*>(wc)->Handle();
    return nullptr;
}
} // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
    // Comes first, so that methods of this control still on the stack see Gone() return true once
    // the handler that destroyed it returns.
    TDispatchFrame::ControlDestroyed(this);
    if (g_drag.Source == this) {
        // Cleared before ReleaseCapture, which sends a message at once: nothing handled then may
        // find this control as the source.
        g_drag = DragState{};
        ReleaseCapture();
    }
    if (g_drag.Target == this) g_drag.Target = nullptr;
    if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (FParent) FParent->RemoveControl(this);
    FParent = nullptr;
    if (parent) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* parent) {
    // Null or a component that is not a windowed control leaves the parent as it was.
    if (auto* wc = dynamic_cast<TWinControl*>(parent)) SetParent(wc);
}

void TControl::SetBounds(int left, int top, int width, int height) { BoundsChanged(left, top, width, height); }

void TControl::BoundsChanged(int left, int top, int width, int height) {
    // As a window does: a negative extent is an empty one.
    width = std::max(0, width);
    height = std::max(0, height);
    // Ends the chain of layouts: a Realign that gives a control the bounds it already has causes
    // no further one.
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    // Has to be worked out before the fields below take the new values.
    bool sized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (sized) {
        // The children are laid out before Resize, so that a resize handler runs after them.
        if (auto* self = dynamic_cast<TWinControl*>(this)) self->Realign();
        Resize();
    }
    // A move alone gets here too. A parent in the middle of aligning is not asked again, since it
    // may be the one setting these bounds.
    if (FParent && FAlign != alNone && !FParent->FAligning) FParent->Realign();
}

void TControl::Resize() {
    if (FOnResizeControl) FOnResizeControl(this);
}

void TControl::SetAlign(TAlign align) {
    if (align == FAlign) return;
    FAlign = align;
    // Also needed on the way back to alNone, as the siblings' layout may depend on this control.
    if (FParent) FParent->Realign();
}

void TControl::SetName(const String& name) {
    // The caption follows the name as long as nobody gave it one of its own.
    bool follows = FCaption == Name() && (FCaptionFromName || FCaption.IsEmpty());
    // The test above needs the old name, so it precedes this call. A caption "Button1" taken from
    // the name becomes "Ok" when the control is renamed "Ok"; the same text set through SetCaption
    // stays "Button1".
    TComponent::SetName(name);
    if (!follows || name == FCaption) return;
    FCaption = name;
    FCaptionFromName = true;
    TextChanged();
}

void TControl::SetCaption(const String& caption) {
    // Done even when the text is the same: setting the caption to the name's own text makes it the
    // control's own, stored and no longer following the name.
    FCaptionFromName = false;
    if (caption == FCaption) return;
    FCaption = caption;
    TextChanged();
}

bool TControl::IsCaptionStored() const { return !FCaptionFromName; }

void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    VisibleChanged();
    if (FParent) FParent->Realign();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    EnabledChanged();
}

void TControl::SetShowHint(bool v) {
    FShowHint = v;
    // A value set here is the control's own, so the link to the parent ends, even if the value did
    // not change.
    FParentShowHint = false;
}

void TControl::SetParentShowHint(bool v) {
    FParentShowHint = v;
    // Copies the parent's value at this moment. Turning the link off, or having no parent, leaves
    // FShowHint as it is.
    if (v && FParent) FShowHint = FParent->ShowHint();
}

void TControl::SetParentFont(bool v) {
    FParentFont = v;
    auto* self = dynamic_cast<TWinControl*>(this);
    // Only windowed controls have a font to copy into. Turning ParentFont off keeps the font last
    // copied.
    if (!v || !self || !FParent) return;
    // Up only during the Assign, to mark this font change as a copy of the parent's.
    self->FCopyingParentFont = true;
    self->FFont->Assign(FParent->FFont);
    self->FCopyingParentFont = false;
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    FPopupMenu = menu;
    // The menu may belong to another owner than this control.
    if (menu) menu->FreeNotification(this);
}

void TControl::SetCursor(TCursor c) { FCursor = c; }

void TControl::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Invalidate();
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // SetPopupMenu asked for this notice through FreeNotification; without it FPopupMenu would
    // point to a destroyed menu.
    if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

// With immediate false it only notes the start point and threshold; MouseMove calls it again with
// true once the mouse has gone far enough.
void TControl::BeginDrag(bool immediate, int threshold) {
    if (g_drag.Source) return;
    if (!immediate) {
        // The drag starts once the mouse has moved far enough from here.
        FDragPending = true;
        GetCursorPos(&FDragStart);
        // A negative threshold takes the system's horizontal drag distance, which MouseMove then
        // applies to both axes.
        FDragThreshold = threshold >= 0 ? threshold : GetSystemMetrics(SM_CXDRAG);
        return;
    }
    FDragPending = false;
    g_drag = DragState{};
    // Set before OnStartDrag, so Dragging() is already true in the handler.
    g_drag.Source = this;
    TObject* dragObject = nullptr;
    if (OnStartDrag) OnStartDrag(this, dragObject);
    if (HWND window = WindowOf(this)) SetCapture(window);
}

bool TControl::Dragging() const { return g_drag.Source == this; }

void TControl::DragMoveTo(POINT screen) {
    TWinControl* target = TWinControl::FindControl(WindowFromPoint(screen));
    // The target being left hears of it with the last point it was given; its answer is not used.
    if (target != g_drag.Target && g_drag.Target) {
        bool accept = false;
        if (g_drag.Target->OnDragOver)
            g_drag.Target->OnDragOver(g_drag.Target, this, g_drag.TargetPoint.x, g_drag.TargetPoint.y, dsDragLeave,
                                      accept);
    }
    // Compares with the old target, so it has to precede the assignment below.
    TDragState state = target == g_drag.Target ? dsDragMove : dsDragEnter;
    g_drag.Target = target;
    // Reset first, so that a release over no control of the framework drops nothing.
    g_drag.Accepted = false;
    if (!target) return;
    POINT p = screen;
    ScreenToClient(target->Handle(), &p);
    g_drag.TargetPoint = p;
    // A handler that leaves accept alone agrees to the drop; a target without a handler refuses
    // it.
    bool accept = target->OnDragOver.Assigned();
    if (target->OnDragOver) target->OnDragOver(target, this, p.x, p.y, state, accept);
    g_drag.Accepted = accept;
    ::SetCursor(LoadCursorA(nullptr, accept ? IDC_ARROW : IDC_NO));
}

void TControl::EndDrag(bool drop) {
    if (g_drag.Source != this) return;
    // The state is copied and cleared before any handler runs, so a nested EndDrag returns at the
    // first test and a handler may begin a new drag.
    DragState ended = g_drag;
    g_drag = DragState{};
    ReleaseCapture();
    // Null after a cancelled or refused drag; OnEndDrag is called all the same and can tell by it.
    TWinControl* target = drop && ended.Accepted ? ended.Target : nullptr;
    if (target && target->OnDragDrop) target->OnDragDrop(target, this, ended.TargetPoint.x, ended.TargetPoint.y);
    if (Gone(this)) return;
    if (OnEndDrag) OnEndDrag(this, target, ended.TargetPoint.x, ended.TargetPoint.y);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The second press of a double click carries ssDouble and arms neither a click nor a drag, so
    // a double click gives one OnClick and one OnDblClick.
    if (button == mbLeft && !shift.Contains(ssDouble)) {
        FClickPending = true;
        if (FDragMode == dmAutomatic) {
            BeginDrag(false);
            if (Gone(this)) return;
            // Measured from where the button went down, as the message tells it.
            FDragStart = POINT{x, y};
            if (HWND window = WindowOf(this)) ClientToScreen(window, &FDragStart);
        }
    }
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    POINT screen{x, y};
    // Distances are measured in screen coordinates, like FDragStart, so they hold even if the
    // window moves.
    if (HWND window = WindowOf(this)) ClientToScreen(window, &screen);
    // One axis is enough, and the distance must exceed the threshold: with 4 and a start at x 100,
    // 104 does nothing yet and 105 starts the drag.
    if (FDragPending &&
        (std::abs(screen.x - FDragStart.x) > FDragThreshold || std::abs(screen.y - FDragStart.y) > FDragThreshold)) {
        BeginDrag(true);
        if (Gone(this)) return;
        // The release that ends this drag must not count as a click.
        FClickPending = false;
    }
    // The move that starts the drag also brings the first target its dsDragEnter.
    if (Dragging()) DragMoveTo(screen);
    if (Gone(this)) return;
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Taken before FClickPending is cleared. The button must come up inside the control: with a
    // width of 75, x from 0 to 74 clicks and 75 does not.
    bool click = button == mbLeft && FClickPending && x >= 0 && y >= 0 && x < FWidth && y < FHeight;
    if (button == mbLeft) {
        FClickPending = false;
        FDragPending = false;
        if (Dragging()) EndDrag(true);
        if (Gone(this)) return;
    }
    // OnClick comes before OnMouseUp, and either the drop or the click may destroy the control,
    // hence a check after each.
    if (click) Click();
    if (Gone(this)) return;
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMessage(const TMessage& m) {
    // These macros keep the sign. While the mouse is captured it can be left of the window: a low
    // word of 0xFFFB is -5, where LOWORD would give 65531.
    const int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
    TShiftState shift = ShiftFromMouseKeys(m.WParam);
    switch (m.Msg) {
    case WM_LBUTTONDOWN: MouseDown(mbLeft, shift, x, y); break;
    case WM_RBUTTONDOWN: MouseDown(mbRight, shift, x, y); break;
    case WM_MBUTTONDOWN: MouseDown(mbMiddle, shift, x, y); break;
    case WM_LBUTTONDBLCLK:
        // A double click fires OnDblClick first and is then handled as a press, so OnMouseDown
        // follows with ssDouble in its shift state.
        if (OnDblClick) OnDblClick(this);
        if (Gone(this)) return;
        MouseDown(mbLeft, shift << ssDouble, x, y);
        break;
    case WM_RBUTTONDBLCLK: MouseDown(mbRight, shift << ssDouble, x, y); break;
    case WM_MBUTTONDBLCLK: MouseDown(mbMiddle, shift << ssDouble, x, y); break;
    case WM_LBUTTONUP: MouseUp(mbLeft, shift, x, y); break;
    case WM_RBUTTONUP: MouseUp(mbRight, shift, x, y); break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, shift, x, y); break;
    case WM_MOUSEMOVE: MouseMove(shift, x, y); break;
    default: break;
    }
}

void TControl::Dispatch(void* message) {
    if (Gone(this)) return;
    auto& m = *static_cast<TMessage*>(message);
    // Only the client-area mouse messages need the key state: the others cost no system call here.
    if (m.Msg >= WM_MOUSEMOVE && m.Msg <= WM_MBUTTONDBLCLK) MouseMessage(m);
    else if (m.Msg == WM_CANCELMODE && Dragging()) EndDrag(false);
    // The base class gets the message after the handlers above have run, unless one of them
    // destroyed the control.
    if (!Gone(this)) TComponent::Dispatch(message);
}
