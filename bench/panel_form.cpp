/*
 * Builds a form with a grid of OpenGL panels from one setup and counts what they report. The
 * panels share the form object's handlers, so the init and error counters are totals over all of
 * them, while the triangle handler finds its panel through the sender. A panel is fully configured
 * before it gets its parent, so its window is made with the settings and handlers in place.
 */
#include "panel_form.h"
#include <cstdio>
#include "scene.h"

TPanelForm::TPanelForm(int left, int top, int size, const TPanelSetup& setup, bool visible)
    : FForm(new TForm(nullptr)) {
    const int columns = setup.Panels < 4 ? setup.Panels : 4;
    // Rounds up to whole rows: 5 panels give (5 + 3) / 4 = 2 rows of 4 columns.
    const int rows = (setup.Panels + 3) / 4;
    FForm->SetBounds(left, top, 0, 0);
    FForm->SetClientWidth(columns * size);
    FForm->SetClientHeight(rows * size);
    for (int i = 0; i < setup.Panels; ++i) {
        auto* panel = new TOpenGLWrelPanel(FForm);
        // Panel 5 of 64 pixels lands at column 1, row 1, that is at (64, 64).
        panel->SetBounds((i % 4) * size, (i / 4) * size, size, size);
        panel->SetFont3D_Enabled(setup.FontLists);
        panel->SetFont2D_Enabled(setup.FontLists);
        panel->SetMultiSample(setup.MultiSample);
        panel->SetFps_Enabled(setup.FpsEnabled);
        if (setup.ManualSwap) panel->SetGLSwapBuffers(TOpenGLWrelPanel::Manual);
        if (setup.Core45) panel->SetContextRequest({4, 5, TOpenGLProfile::Core});
        panel->SetOnInit(TNotifyEvent::Bind<&TPanelForm::Init>(this));
        panel->SetOnPaint(setup.Triangle ? TNotifyEvent::Bind<&TPanelForm::PaintTriangle>(this)
                                         : TNotifyEvent::Bind<&TPanelForm::PaintNothing>(this));
        panel->SetOnError(TGetStrProc::Bind<&TPanelForm::Error>(this));
        panel->SetParent(FForm);
        FPanels.push_back(panel);
    }
    if (visible) {
        FForm->Show();
        Application->ProcessMessages();
    }
}

// The panels were made with the form as owner and go with it; FPanels holds plain pointers.
TPanelForm::~TPanelForm() { delete FForm; }

void TPanelForm::Init(TObject*) { ++FInits; }

void TPanelForm::PaintTriangle(TObject* sender) {
    auto* panel = static_cast<TOpenGLWrelPanel*>(sender);
    DrawTriangle(panel->Width(), panel->Height());
}

void TPanelForm::PaintNothing(TObject*) {}

void TPanelForm::Error(const String& message) {
    ++FErrors;
    std::fprintf(stderr, "panel: %s\n", message.ToUtf8().c_str());
}
