// The design surface: the area of the design window that shows the designed form, and what the
// mouse and the keys do on it: selecting, placing, moving (into a panel or out of one), resizing,
// nudging, removing, and numbering the tab order by clicks.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <windows.h>
#include "design_drag.h"
#include "design_surface_area.h"

class TComponent;
class TControl;
class TDesignForm;
class TDesignPalette;
class TDesignSelection;
class TForm;
class TWinControl;
struct TDesignSettings;
struct TMessage;

// What the surface asks of the window it is in.
class TDesignSurfaceOwner {
public:
    // The form being designed; null while none is open.
    virtual TDesignForm* Document() = 0;
    // The selection becomes these, shown everywhere.
    virtual void Select(std::vector<TComponent*> components) = 0;
    // Runs the change as one undo step; whether it took.
    virtual bool Edit(const std::function<void()>& change) = 0;
    // A drag's changes, made as the mouse moved, as one undo step against the form's text before.
    virtual void Commit(const std::string& before) = 0;
    // The window shows the form, the selection and the modes as they are now.
    virtual void Refresh() = 0;
    // The marks over the form drawn now, or soon (after the paints pending).
    virtual void DrawOverlay() = 0;
    virtual void RequestOverlay() = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // The panels about to be made (anew) report their creation.
    virtual void AskReports() = 0;
    virtual void BindProposedHandler(TComponent* component, const std::string& event) = 0;
    virtual void ContextMenu(POINT screen) = 0;

protected:
    ~TDesignSurfaceOwner() = default;
};

class TDesignSurface {
public:
    // Its area is made on the host, which lays it out. It sees the designed form's messages from
    // now until it is destroyed.
    TDesignSurface(TWinControl* host, TDesignSurfaceOwner& owner, TDesignSelection& selection, TDesignPalette& palette,
                   const TDesignSettings& settings);
    ~TDesignSurface();
    TDesignSurface(const TDesignSurface&) = delete;
    TDesignSurface& operator=(const TDesignSurface&) = delete;

    // Where the form is shown.
    TDesignSurfaceArea* Area() const { return FArea; }
    // Shows the form in the area, framed as it will be, at its own Left and Top.
    void Embed(TForm& form);
    // Another form opened: the tab-order mode ends.
    void Reset();
    // The area scrolls to the whole of the form's frame, as it is now.
    void Fit();

    // The guides of the drag under way, in the dragged control's parent's coordinates.
    const std::vector<TDesignGuide>& Guides() const { return FDrag.Guides(); }
    // The guides and the band, as drawn over the form.
    std::vector<TDesignMark> Marks() const { return FDrag.Marks(); }

    // The selection's bounds within each one's parent, as they are set in the form.
    void SetBounds(const std::vector<TControl*>& controls, const std::vector<RECT>& bounds);
    // The selection moved by dx, dy and sized by dw, dh, as one edit.
    void Nudge(int dx, int dy, int dw, int dh);
    void RemoveSelected();

    // In the tab-order mode a click numbers the windowed control under it, next within its parent.
    bool TabOrderMode() const { return FTabOrderMode; }
    void ToggleTabOrderMode();

private:
    static bool Hook(void* self, TWinControl* control, TMessage& message);
    bool Message(TWinControl* control, TMessage& message);
    TForm& Form() const;
    TDesignForm& Document() const;
    void MouseDown(POINT p);
    void MouseMove(POINT p);
    void MouseUp(POINT p);
    void Band(POINT p);
    // Where the drag's bounds go: the settings' grid and guides, or as they are with Alt held.
    // dragged: the selection, its primary first.
    RECT Snapped(const std::vector<TControl*>& dragged, RECT bounds, TMovedEdges moved);
    void Place(const RECT& bounds);
    // The selection, dragged to where the container is, goes into it at the same place on the form.
    void MoveInto(TWinControl* container);
    void TabOrderClick(POINT p);
    // The form drawn again at once, with the marks over it.
    void Redraw();

    TDesignSurfaceOwner& FOwner;
    TDesignSelection& FSelection;
    TDesignPalette& FPalette;
    const TDesignSettings& FSettings;
    TDesignSurfaceArea* FArea; // owned by the host
    TDesignDrag FDrag;         // what a press on the form started
    bool FTabOrderMode = false;
    std::map<std::string, int> FNextTabOrder; // by the parent's name: the number its next click gives
};
