// The drawing over the designed form, in the order that keeps each above what it covers.
#include "design_overlay_view.h"
#include "design_grid.h"
#include "vcl/forms.h"

void TDesignOverlayView::Request(HWND window, UINT message) {
    if (FPosted) return;
    FPosted = PostMessageW(window, message, 0, 0);
}

void TDesignOverlayView::Draw(TForm& form, const TDesignSettings& settings, const std::vector<TControl*>& selected,
                              bool tabNumbers, const std::vector<TDesignMark>& extra,
                              const TPanelReportRequest* reports,
                              const std::function<void(const std::string&)>& failed) {
    // The children's pending paints first: what the designer draws goes over them.
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(form.Components(i)); w && w->HandleAllocated())
            UpdateWindow(w->Handle());
    if (!form.HandleAllocated()) return;
    if (settings.ShowGrid) DrawDesignGrid(&form, settings.GridSize);
    std::vector<TDesignMark> marks =
        DesignMarks(&form, std::vector<const TControl*>(selected.begin(), selected.end()), tabNumbers);
    marks.insert(marks.end(), extra.begin(), extra.end());
    FLivePreview.Draw(form, settings.LivePreview, reports, marks, failed);
    // Within the form's client area, where the surface holds it.
    RECT within{};
    GetClientRect(form.Handle(), &within);
    MapWindowPoints(form.Handle(), FSurface, reinterpret_cast<POINT*>(&within), 2);
    FMarks.Show(marks, POINT{within.left, within.top}, within);
}
