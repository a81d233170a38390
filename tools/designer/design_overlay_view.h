// What the design window draws over the designed form: the grid's dots, the outlines, names,
// handles and a drag's marks in windows of their own above the form's, and the live preview in
// its OpenGL panels; drawn when a request posted to the window arrives, one request at a time.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include <windows.h>
#include "design_live_preview.h"
#include "design_mark_windows.h"
#include "design_settings.h"

class TControl;
class TForm;
class TPanelReportRequest;

class TDesignOverlayView {
public:
    // surface: the window that holds the form's window.
    explicit TDesignOverlayView(HWND surface) : FMarks(surface), FSurface(surface) {}

    // Posts the message asking for a drawing to the window, unless one is on its way.
    void Request(HWND window, UINT message);
    // The request posted arrived.
    void Arrived() { FPosted = false; }
    // Draws over the form: the selected controls' handles (with tabNumbers, each TabOrder) and
    // the extra marks (a drag's); the panels' reports asked, if any, under each preview; a failed
    // call goes to failed with its name and the system's text.
    void Draw(TForm& form, const TDesignSettings& settings, const std::vector<TControl*>& selected, bool tabNumbers,
              const std::vector<TDesignMark>& extra, const TPanelReportRequest* reports,
              const std::function<void(const std::string&)>& failed);
    // The preview scenes drawn in the form's panels so far.
    int LivePreviewFrames() const { return FLivePreview.Frames(); }

private:
    TDesignLivePreview FLivePreview;
    TDesignMarkWindows FMarks; // released before the live preview's contexts
    HWND FSurface;
    bool FPosted = false;
};
