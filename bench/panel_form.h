// The panel side of the figures: a form holding OpenGL panels, as an application makes it.
#pragma once
#include <vector>
#include "panel/Topenglwrelpanel.h"
#include "vcl/forms.h"

struct TPanelSetup {
    int Panels = 1;
    bool FontLists = false;
    bool MultiSample = false;
    bool FpsEnabled = false;
    // The OnPaint handler: clear and triangle, or one that does nothing (the framework's overhead).
    bool Triangle = true;
    // GLSwapBuffers = Manual: the paint makes no glFinish and no SwapBuffers.
    bool ManualSwap = false;
    // A context request for 4.5 core.
    bool Core45 = false;
};

class TPanelForm {
public:
    // Panels of `size` pixels side by side in rows of four; the form's windows are made when
    // `visible` (shown) or when a panel's handle is first needed.
    TPanelForm(int left, int top, int size, const TPanelSetup& setup, bool visible);
    ~TPanelForm();
    TPanelForm(const TPanelForm&) = delete;
    TPanelForm& operator=(const TPanelForm&) = delete;

    TForm* Form() const { return FForm; }
    const std::vector<TOpenGLWrelPanel*>& Panels() const { return FPanels; }
    int Inits() const { return FInits; }
    int Errors() const { return FErrors; }

private:
    void Init(TObject* sender);
    void PaintTriangle(TObject* sender);
    void PaintNothing(TObject* sender);
    void Error(const String& message);

    TForm* FForm;
    std::vector<TOpenGLWrelPanel*> FPanels;
    int FInits = 0;
    int FErrors = 0;
};
