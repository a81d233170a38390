// The designer's own scene for a panel of a running form: the designer holds none of the
// application's code, so each panel's OnPaint draws this instead, with OpenGL 1.1 calls only.
#pragma once
#include <string>
#include <vector>
#include "design_overlay.h"
#include "rtl/component.h"
#include "tools/capture/window_capture.h"

class TWinControl;
struct TGlyphLists;

class TPreviewScene {
public:
    explicit TPreviewScene(TWinControl* panel) : FPanel(panel) {}

    // Binds the panel's published OnPaint to this scene.
    void BindOnPaint();
    // The report's summary, drawn under the panel's name.
    void SetSummary(const std::string& summary) { FSummary = summary; }
    // Draws the scene with the current rendering context, which is on the panel's window.
    void Draw();
    // Draws the designer's marks over what the context drew, at origin (the panel's client origin
    // in the marks' coordinates): where a GL window's pixels reach the screen, only GL draws.
    void DrawMarks(const std::vector<TDesignMark>& marks, POINT origin);
    // The next paint keeps what it drew, read back before the panel presents it.
    void GrabNextFrame() { FGrab = true; }

    TWinControl* Panel() const { return FPanel; }
    int Frames() const { return FFrames; }
    const TFrameImage& Grabbed() const { return FGrabbed; }

private:
    void Paint(TObject* sender);
    static void DrawText(const TGlyphLists& glyphs, const std::string& text, int x, int y);

    TWinControl* FPanel;
    std::string FSummary;
    int FFrames = 0;
    bool FGrab = false;
    TFrameImage FGrabbed;
};
