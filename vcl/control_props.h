// Property-table entries of control properties that the base classes keep unpublished, so that a
// concrete control publishes them again by listing these in its own table.
#pragma once
#include "vcl/controls.h"
#include "vcl/menus.h"

// Each function makes one table entry from a getter and setter, constexpr so that tables can be
// joined at compile time. A default has to equal what a new control holds; a class whose
// constructor sets another value overrides it with WithDefault.
struct TControlProps {
    static constexpr TPropInfo Caption() {
        // A caption that came from the name is not stored. The cast holds because only classes
        // derived from TControl list this entry.
        return StrProp<&TControl::Caption, &TControl::SetCaption>("Caption").StoredWhen(
            [](const TObject* o) { return static_cast<const TControl*>(o)->IsCaptionStored(); });
    }
    static constexpr TPropInfo Align() {
        return OrdProp<&TControl::Align, &TControl::SetAlign>("Align", &TypeInfo_TAlign).WithDefault(alNone);
    }
    // clBtnFace is what FColor starts with. TTreeView, which starts with clWindow, calls
    // WithDefault again on the result.
    static constexpr TPropInfo Color() {
        return OrdProp<&TControl::Color, &TControl::SetColor>("Color", &TypeInfo_TColor).WithDefault(clBtnFace);
    }
    static constexpr TPropInfo DragCursor() {
        return OrdProp<&TControl::DragCursor, &TControl::SetDragCursor>("DragCursor", &TypeInfo_TCursor)
            .WithDefault(crDrag);
    }
    // With dmAutomatic, MouseDown arms a drag by itself; with dmManual the program has to call
    // BeginDrag.
    static constexpr TPropInfo DragMode() {
        return OrdProp<&TControl::DragMode, &TControl::SetDragMode>("DragMode", &TypeInfo_TDragMode)
            .WithDefault(dmManual);
    }
    static constexpr TPropInfo Enabled() {
        return OrdProp<&TControl::Enabled, &TControl::SetEnabled>("Enabled", &TypeInfo_Boolean).WithDefault(true);
    }
    // Setting it to true copies the parent's font at once if the control has a window class and a
    // parent; see TControl::SetParentFont.
    static constexpr TPropInfo ParentFont() {
        return OrdProp<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont", &TypeInfo_Boolean)
            .WithDefault(true);
    }
    static constexpr TPropInfo ParentShowHint() {
        return OrdProp<&TControl::ParentShowHint, &TControl::SetParentShowHint>("ParentShowHint", &TypeInfo_Boolean)
            .WithDefault(true);
    }
    // Refers to another component, so there is no default value here. The setter asks to be told
    // when the menu is destroyed.
    static constexpr TPropInfo PopupMenu() {
        return ClassProp<&TControl::PopupMenu, &TControl::SetPopupMenu>("PopupMenu", &TypeInfo_TPopupMenu);
    }
    // Setting this property turns ParentShowHint off, whatever the value.
    static constexpr TPropInfo ShowHint() {
        return OrdProp<&TControl::ShowHint, &TControl::SetShowHint>("ShowHint", &TypeInfo_Boolean).WithDefault(false);
    }
    // The setter has the parent lay out its children again.
    static constexpr TPropInfo Visible() {
        return OrdProp<&TControl::Visible, &TControl::SetVisible>("Visible", &TypeInfo_Boolean).WithDefault(true);
    }

    // Events are public members that are assigned directly, so an entry names only the member and
    // its type, with no setter.
    static constexpr TPropInfo OnClick() { return EventProp<&TControl::OnClick>("OnClick", &TypeInfo_TNotifyEvent); }
    static constexpr TPropInfo OnDblClick() {
        return EventProp<&TControl::OnDblClick>("OnDblClick", &TypeInfo_TNotifyEvent);
    }
    // Fired on the control that receives the drop, with the dragged one as the source argument.
    static constexpr TPropInfo OnDragDrop() {
        return EventProp<&TControl::OnDragDrop>("OnDragDrop", &TypeInfo_TDragDropEvent);
    }
    // A target needs this handler to receive anything: without it DragMoveTo records a refusal,
    // and EndDrag then skips OnDragDrop.
    static constexpr TPropInfo OnDragOver() {
        return EventProp<&TControl::OnDragOver>("OnDragOver", &TypeInfo_TDragOverEvent);
    }
    // Fired on the dragged control, once the drag really starts and not when it is merely armed.
    static constexpr TPropInfo OnStartDrag() {
        return EventProp<&TControl::OnStartDrag>("OnStartDrag", &TypeInfo_TStartDragEvent);
    }
    // Fired on the dragged control after the drop, with a null target when nothing was dropped,
    // unless the drop handler destroyed that control.
    static constexpr TPropInfo OnEndDrag() {
        return EventProp<&TControl::OnEndDrag>("OnEndDrag", &TypeInfo_TEndDragEvent);
    }
    static constexpr TPropInfo OnEnter() { return EventProp<&TControl::OnEnter>("OnEnter", &TypeInfo_TNotifyEvent); }
    static constexpr TPropInfo OnExit() { return EventProp<&TControl::OnExit>("OnExit", &TypeInfo_TNotifyEvent); }
    static constexpr TPropInfo OnMouseDown() {
        return EventProp<&TControl::OnMouseDown>("OnMouseDown", &TypeInfo_TMouseEvent);
    }
    static constexpr TPropInfo OnMouseMove() {
        return EventProp<&TControl::OnMouseMove>("OnMouseMove", &TypeInfo_TMouseMoveEvent);
    }
    // On a click this comes after OnClick, and not at all if the click's handler destroyed the
    // control.
    static constexpr TPropInfo OnMouseUp() {
        return EventProp<&TControl::OnMouseUp>("OnMouseUp", &TypeInfo_TMouseEvent);
    }
    static constexpr TPropInfo OnMouseWheel() {
        return EventProp<&TControl::OnMouseWheel>("OnMouseWheel", &TypeInfo_TMouseWheelEvent);
    }
    // Has the same signature as OnMouseWheelDown, without the wheel delta of OnMouseWheel, so the
    // two share one type.
    static constexpr TPropInfo OnMouseWheelUp() {
        return EventProp<&TControl::OnMouseWheelUp>("OnMouseWheelUp", &TypeInfo_TMouseWheelUpDownEvent);
    }
    static constexpr TPropInfo OnMouseWheelDown() {
        return EventProp<&TControl::OnMouseWheelDown>("OnMouseWheelDown", &TypeInfo_TMouseWheelUpDownEvent);
    }
    // The handler answers through its last argument, a TMouseActivate passed by reference.
    static constexpr TPropInfo OnMouseActivate() {
        return EventProp<&TControl::OnMouseActivate>("OnMouseActivate", &TypeInfo_TMouseActivateEvent);
    }
    static constexpr TPropInfo OnMouseEnter() {
        return EventProp<&TControl::OnMouseEnter>("OnMouseEnter", &TypeInfo_TNotifyEvent);
    }
    static constexpr TPropInfo OnMouseLeave() {
        return EventProp<&TControl::OnMouseLeave>("OnMouseLeave", &TypeInfo_TNotifyEvent);
    }
};

// Entries for members that TWinControl adds; only windowed controls can list them.
struct TWinControlProps {
    // A font taken from the parent is the parent's to store.
    static constexpr TPropInfo Font() {
        return ClassProp<&TWinControl::Font, &TWinControl::SetFont>("Font", &TypeInfo_TFont)
            .StoredWhen([](const TObject* o) {
                auto* c = static_cast<const TWinControl*>(o);
                // With ParentFont on but no parent there is nobody else to store the font, so the
                // control stores it itself.
                return !c->ParentFont() || !c->Parent();
            });
    }
    // The default of -1 is the value FTabOrder starts with, before an order is set.
    static constexpr TPropInfo TabOrder() {
        return OrdProp<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder", &TypeInfo_Integer)
            .WithDefault(-1);
    }
    static constexpr TPropInfo TabStop() {
        return OrdProp<&TWinControl::TabStop, &TWinControl::SetTabStop>("TabStop", &TypeInfo_Boolean)
            .WithDefault(false);
    }
};

struct TCustomPanelProps {
    // Matches the initial value of FAlignment in TCustomPanel.
    static constexpr TPropInfo Alignment() {
        return OrdProp<&TCustomPanel::Alignment, &TCustomPanel::SetAlignment>("Alignment", &TypeInfo_TAlignment)
            .WithDefault(taCenter);
    }

    // What a panel publishes again of its bases, in its published order: properties, then events.
    static constexpr std::array<TPropInfo, 13> PublishedAgain() {
        return {TControlProps::Caption(),    TCustomPanelProps::Alignment(),  TControlProps::Align(),
                TControlProps::DragCursor(), TControlProps::DragMode(),       TControlProps::Enabled(),
                TControlProps::ParentFont(), TControlProps::ParentShowHint(), TControlProps::PopupMenu(),
                TControlProps::ShowHint(),   TWinControlProps::TabOrder(),    TWinControlProps::TabStop(),
                TControlProps::Visible()};
    }
    // Holds the drag, wheel, activation and enter and leave events too, which
    // TStandardControlProps::Events() leaves out.
    static constexpr std::array<TPropInfo, 17> EventsPublishedAgain() {
        return {TControlProps::OnClick(),        TControlProps::OnDblClick(),       TControlProps::OnDragDrop(),
                TControlProps::OnDragOver(),     TControlProps::OnStartDrag(),      TControlProps::OnEndDrag(),
                TControlProps::OnEnter(),        TControlProps::OnExit(),           TControlProps::OnMouseDown(),
                TControlProps::OnMouseMove(),    TControlProps::OnMouseUp(),        TControlProps::OnMouseWheel(),
                TControlProps::OnMouseWheelUp(), TControlProps::OnMouseWheelDown(), TControlProps::OnMouseActivate(),
                TControlProps::OnMouseEnter(),   TControlProps::OnMouseLeave()};
    }
};

// What the standard controls publish of their bases, in their published order.
struct TStandardControlProps {
    // Caption and Color are left to the control's own table. TTreeView puts Color in front and
    // OnChange between these ten and the seven events: 1 + 10 + 1 + 7 makes 19 entries.
    static constexpr std::array<TPropInfo, 10> Common() {
        return {TControlProps::Align(),      TControlProps::Enabled(),        TWinControlProps::Font(),
                TControlProps::ParentFont(), TControlProps::ParentShowHint(), TControlProps::PopupMenu(),
                TControlProps::ShowHint(),   TWinControlProps::TabOrder(),    TWinControlProps::TabStop(),
                TControlProps::Visible()};
    }
    // Kept apart from Common() so that a control can put its own events between the two. A control
    // that wants drag or wheel events published has to list them itself.
    static constexpr std::array<TPropInfo, 7> Events() {
        return {TControlProps::OnClick(),  TControlProps::OnDblClick(),  TControlProps::OnEnter(),
                TControlProps::OnExit(),   TControlProps::OnMouseDown(), TControlProps::OnMouseMove(),
                TControlProps::OnMouseUp()};
    }
};
