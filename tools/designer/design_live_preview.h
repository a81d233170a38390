// What the designer draws in each OpenGL panel of the designed form, through a rendering context
// of its own on the panel's window: the preview scene, as `designer run` draws it, and the marks
// over the panel, which only OpenGL can draw where the panel's pixels reach the screen. In design
// mode the panel's own paint draws nothing, and the panel's context stays the panel's.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include <windows.h>
#include "design_overlay.h"

class TForm;
class TWinControl;
class TPanelReportRequest;

class TDesignLivePreview {
public:
    TDesignLivePreview() = default;
    ~TDesignLivePreview();
    TDesignLivePreview(const TDesignLivePreview&) = delete;
    TDesignLivePreview& operator=(const TDesignLivePreview&) = delete;

    // Draws in each window of the form that holds a pixel format: with scene, the preview scene
    // (under the name of its panel the lines of its report, if reports were asked), else the plain
    // face a panel shows in design mode; then the marks over it (the form's client coordinates).
    // A failed call goes to failed with its name and the system's text.
    void Draw(TForm& form, bool scene, const TPanelReportRequest* reports, const std::vector<TDesignMark>& marks,
              const std::function<void(const std::string&)>& failed);
    // The scenes drawn so far.
    int Frames() const { return FFrames; }

private:
    // A window's context, made for the format it held, with what its drawing needs of the panel's
    // creation: read once, so a redraw asks the panel nothing. A window made anew, or with another
    // format, gets a target of its own again.
    struct TTarget {
        HWND Window;
        int Format;
        HGLRC Context; // null: its making failed, not tried again for this format
        bool DoubleBuffer;
        std::string Summary; // the lines of the panel's report; empty without one
    };
    static void Release(const TTarget& target);
    const TTarget& TargetOf(TWinControl& panel, HDC dc, int format, const TPanelReportRequest* reports,
                            const std::function<void(const std::string&)>& failed);
    void DrawIn(TWinControl& panel, HDC dc, const TTarget& target, bool scene, const std::vector<TDesignMark>& marks,
                POINT origin, const std::function<void(const std::string&)>& failed);

    std::vector<TTarget> FTargets;
    int FFrames = 0;
};
