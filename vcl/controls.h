// Controls: TControl (bounds, alignment, mouse events), TWinControl (a real window, made on demand),
// TCustomControl (painting), TCustomPanel (a plain panel).
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <vector>
#include <windows.h>
#include "rtl/component.h"
#include "vcl/graphics.h"
#include "vcl/messages.h"

class TWinControl;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TDragMode { dmManual, dmAutomatic };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateElement { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateElement, 16>;
using TCursor = short;
constexpr TCursor crDefault = 0;
constexpr TCursor crDrag = -12;

enum THelpType { htKeyword, htContext };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind, 8>;
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

enum TMouseActivate { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };

using TMouseEvent = TClosure<TObject* /*Sender*/, TMouseButton, TShiftState, int /*X*/, int /*Y*/>;
using TMouseMoveEvent = TClosure<TObject*, TShiftState, int, int>;
using TMouseWheelEvent = TClosure<TObject*, TShiftState, int /*WheelDelta*/, POINT /*MousePos*/, bool& /*Handled*/>;
using TMouseWheelUpDownEvent = TClosure<TObject*, TShiftState, POINT, bool&>;
using TMouseActivateEvent = TClosure<TObject*, TMouseButton, TShiftState, int, int, int /*HitTest*/, TMouseActivate&>;
using TDragOverEvent = TClosure<TObject* /*Sender*/, TObject* /*Source*/, int, int, int /*State*/, bool& /*Accept*/>;
using TDragDropEvent = TClosure<TObject*, TObject*, int, int>;
using TStartDragEvent = TClosure<TObject*, TObject*& /*DragObject*/>;
using TEndDragEvent = TClosure<TObject*, TObject* /*Target*/, int, int>;
using TKeyEvent = TClosure<TObject*, WORD& /*Key*/, TShiftState>;

// The parameters a windowed control's window is created with.
struct TCreateParams {
    const char* Caption;
    DWORD Style;
    DWORD ExStyle;
    int X, Y;
    int Width, Height;
    HWND WndParent;
    void* Param;
    WNDCLASSA WindowClass;
    char WinClassName[64];
};

class TControl : public TComponent {
    RTL_CLASS(TControl)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    // The one way bounds change: moves the window when it exists; a size change reaches Resize.
    virtual void SetBounds(int left, int top, int width, int height);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& caption);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Hint, ShowHint, ParentShowHint and Cursor are kept and streamed; no tooltip or cursor shape
    // comes of them.
    const String& Hint() const { return FHint; }
    void SetHint(const String& hint) { FHint = hint; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool v);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor c) { FDragCursor = c; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode m) { FDragMode = m; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor c);
    void BeginDrag(bool immediate, int threshold = -1);
    bool Dragging() const;
    // The parent's list is the order from bottom to top: these move the control to its end (in
    // front of its siblings) or its start (behind them), on screen and in the stored form.
    void BringToFront();
    void SendToBack();

    // The caption is stored unless it is the one the control got from its name.
    bool IsCaptionStored() const;

    // The background colour the framework erases and a panel paints with.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // Kept and streamed; the framework gives them no behaviour of its own.
    THelpType HelpType() const { return FHelpType; }
    void SetHelpType(THelpType v) { FHelpType = v; }
    const String& HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const String& v) { FHelpKeyword = v; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int v) { FHelpContext = v; }
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool v) { FAlignWithMargins = v; }
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors v) { FAnchors = v; }
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode v) { FBiDiMode = v; }
    bool ParentCustomHint() const { return FParentCustomHint; }
    void SetParentCustomHint(bool v) { FParentCustomHint = v; }

    // Asks for a repaint; only a control with a window has something to repaint.
    virtual void Invalidate() {}
    // Ends a drag started by BeginDrag; drop tells whether the target under the cursor receives it.
    void EndDrag(bool drop);

    // Events fired by the framework from the window's messages.
    TNotifyEvent OnClick, OnDblClick, OnEnter, OnExit, OnMouseEnter, OnMouseLeave;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelUp, OnMouseWheelDown;
    TMouseActivateEvent OnMouseActivate;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;

    // Dispatch of the framework's own control messages (mouse, size); the rest goes to the parent class.
    void Dispatch(void* message) override;
    void SetName(const String& name) override;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

protected:
    // Called after every size change.
    virtual void Resize();
    TNotifyEvent FOnResizeControl; // the control's own resize event (TControl level, unpublished)
    virtual void Click();
    void Notification(TComponent* component, TOperation operation) override;
    // Moves the bounds to what the window reports; the size-change path for windowed controls.
    void BoundsChanged(int left, int top, int width, int height);
    // The visibility or enabled state changed; windowed controls show it on their window.
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    virtual void TextChanged() {}

private:
    TWinControl* FParent = nullptr;
    std::uint64_t FChildNumber = 0; // its place among the parent's children, rising towards the front
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    String FCaption;
    bool FVisible = true, FEnabled = true, FShowHint = false, FParentShowHint = true, FParentFont = true;
    String FHint;
    TPopupMenu* FPopupMenu = nullptr;
    TCursor FDragCursor = crDrag, FCursor = crDefault;
    TDragMode FDragMode = dmManual;
    TColor FColor = clBtnFace;
    THelpType FHelpType = htContext;
    String FHelpKeyword;
    int FHelpContext = 0;
    bool FAlignWithMargins = false;
    TAnchors FAnchors = TAnchors() << akLeft << akTop;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentCustomHint = true;
    bool FCaptionFromName = false; // the caption followed the name and was not set since
    bool FClickPending = false;    // the left button went down here
    bool FDragPending = false;     // button down with a manual-threshold drag not started yet
    POINT FDragStart{};
    int FDragThreshold = 0;
    void MouseMessage(const TMessage& message);
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void DragMoveTo(POINT screen);
    friend class TWinControl;
};

class TWinControl : public TControl {
    RTL_CLASS(TWinControl)
public:
    explicit TWinControl(TComponent* owner);
    // Destroys the window if it still exists.
    ~TWinControl() override;

    // The window, created on demand (with the parent's window first).
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }
    void DestroyHandle();
    void RecreateWnd();

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls[static_cast<std::size_t>(index)]; }
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool v) { FTabStop = v; }
    // The windowed controls inside, each container followed by its own, in tab order.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    // The tab stop after current (before it, backwards) that can take the focus, around the end;
    // null when there is none.
    TWinControl* FindNextControl(const TWinControl* current, bool forward) const;
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool v) { FDoubleBuffered = v; }
    TFont* Font() const { return FFont; }
    void SetFont(TFont* font) { FFont->Assign(font); }
    // A foreign window to live in when the control has no parent control.
    HWND ParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND window);
    // The client area: the window's when it exists, else the one its bounds give.
    virtual RECT ClientRect() const;
    void Invalidate() override;
    void SetFocus();
    bool Focused() const;
    // The framework object of a window made by the framework, or null.
    static TWinControl* FindControl(HWND window);

    void SetBounds(int left, int top, int width, int height) override;
    void Dispatch(void* message) override;
    // Passes the message to the window's default procedure.
    void DefaultHandler(void* message) override;
    void GetChildren(std::vector<TComponent*>& children, TComponent* root) override;
    // Destroys the window while the most derived class still receives its WM_DESTROY.
    void Destroying() override;

protected:
    virtual void CreateParams(TCreateParams& params);
    // Makes the window one of the system's class (EDIT, LISTBOX, ...) under the control's own
    // class name: the system class's procedure then handles what Dispatch passes on.
    void CreateSubClass(TCreateParams& params, const wchar_t* systemClass);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // Lays out the aligned child controls in the client area.
    void Realign();
    void Loaded() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void TextChanged() override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void MoveControl(TControl* control, bool toFront);
    // Puts the window where its place in the parent's list says among its windowed siblings.
    void PlaceInZOrder();
    void CreateHandle();
    void AlignChildren();
    // Runs step for each child control there is now and still is when its turn comes: what a child
    // does meanwhile (a Resize, a WM_CREATE) may free other children or add new ones.
    template <class F> void ForEachChild(F&& step);
    void UpdateBoundsFromWindow();
    void FontChanged(TObject* sender);
    void WMWindowPosChanged(TMessage& message);
    void WMEraseBkgnd(TMessage& message);
    void WMMouseMove(TMessage& message);
    void WMMouseWheel(TMessage& message);
    void WMMouseActivate(TMessage& message);
    void WMContextMenu(TMessage& message);
    HWND FHandle = nullptr;
    HWND FParentWindow = nullptr;
    WNDPROC FDefWndProc = nullptr; // the system class's procedure of a subclassed control
    // Set while the control has its parent make its window first: the parent's creation of its
    // children leaves this control's own failure there, for the one who asked.
    std::exception_ptr* FCreationFailure = nullptr;
    std::vector<TControl*> FControls; // from bottom to top
    // Numbers rise from the middle of the range towards the front and fall towards the back.
    std::uint64_t FNextChildNumber = std::uint64_t(1) << 63;
    std::uint64_t FFirstChildNumber = std::uint64_t(1) << 63;
    std::vector<TWinControl*> FTabList; // windowed children in tab order
    std::string FCreateCaption;         // keeps CreateParams' caption alive for CreateWindowExA
    bool FCopyingParentFont = false;
    bool FTabStop = false;
    bool FDoubleBuffered = false;
    bool FAligning = false;
    bool FRealignPending = false; // asked for while aligning: the children changed meanwhile
    bool FMouseInside = false;
    // WM_MOVE and WM_SIZE bring nothing new: the window is being made (its bounds are read once
    // it is) or WM_WINDOWPOSCHANGED, which carried them, is being passed on.
    bool FBoundsKnown = false;
    int FTabOrder = -1;
    TFont* FFont;
    friend class TControl;
};

class TCustomControl : public TWinControl {
    RTL_CLASS(TCustomControl)
public:
    explicit TCustomControl(TComponent* owner);
    void Dispatch(void* message) override;

protected:
    // Called between BeginPaint and EndPaint (through an off-screen bitmap when DoubleBuffered);
    // PaintDC is the device context to draw on meanwhile.
    virtual void Paint();
    HDC PaintDC() const { return FPaintDC; }

private:
    void WMPaint(TMessage& message);
    HDC FPaintDC = nullptr;
};

class TCustomPanel : public TCustomControl {
    RTL_CLASS(TCustomPanel)
public:
    explicit TCustomPanel(TComponent* owner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);

protected:
    // Background in the control's colour and the caption.
    void Paint() override;

private:
    TAlignment FAlignment = taCenter;
};

// Type information of the framework types that published properties use.
extern const TTypeInfo TypeInfo_TAlign;
extern const TTypeInfo TypeInfo_TAlignment;
extern const TTypeInfo TypeInfo_TDragMode;
extern const TTypeInfo TypeInfo_TCursor;
extern const TTypeInfo TypeInfo_THelpType;
extern const TTypeInfo TypeInfo_TAnchorKind;
extern const TTypeInfo TypeInfo_TAnchors;
extern const TTypeInfo TypeInfo_TBiDiMode;
extern const TTypeInfo TypeInfo_TMouseEvent;
extern const TTypeInfo TypeInfo_TMouseMoveEvent;
extern const TTypeInfo TypeInfo_TMouseWheelEvent;
extern const TTypeInfo TypeInfo_TMouseWheelUpDownEvent;
extern const TTypeInfo TypeInfo_TMouseActivateEvent;
extern const TTypeInfo TypeInfo_TDragOverEvent;
extern const TTypeInfo TypeInfo_TDragDropEvent;
extern const TTypeInfo TypeInfo_TStartDragEvent;
extern const TTypeInfo TypeInfo_TEndDragEvent;
extern const TTypeInfo TypeInfo_TFont;
