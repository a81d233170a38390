/*
 * Takes a panel through a fixed series of steps, each in its own guard, so that a raise in one
 * still lets the next ones run. The event handlers count first and call the test's callback last,
 * which keeps the counts and the pixel right even when the callback raises. Messages gather in
 * `escaped` from two sides: the guards here and the application's exception event.
 */
#include "panel_life.h"
#include <windows.h>
#include <GL/gl.h>
#include <memory>

namespace reliability {

// The former handler is saved before the body replaces it. Without `handOn` an empty event is
// installed, so a handler set earlier does not receive the exceptions either.
PanelLife::PanelLife(bool handOn) : FFormerOnException(Application->OnException) {
    Application->OnException = handOn ? TExceptionEvent::Bind<&PanelLife::Escaped>(this) : TExceptionEvent();
}

// Lives that overlap must end in reverse order of their making, or a handler bound to a destroyed
// life is put back.
PanelLife::~PanelLife() { Application->OnException = FFormerOnException; }

void PanelLife::Run() {
    Guarded([&] {
        // The form owns the panel, so both are freed when this step ends, by a raise too.
        const std::unique_ptr<TForm> form(new TForm(nullptr));
        form->SetBounds(0, 0, 200, 150);
        auto* panel = new TOpenGLWrelPanel(form.get());
        FPanel = panel;
        panel->SetParent(form.get());
        panel->SetBounds(10, 10, 64, 48);
        // A few glyphs each: the lists are built at every creation.
        panel->SetFont3D_Enabled(true);
        panel->SetFont3D_NumGylph(4);
        panel->SetFont2D_Enabled(true);
        panel->SetFont2D_NumGylph(4);
        panel->SetMultiSample(true);
        panel->SetFps_Enabled(true);
        panel->SetOnPreInit(TNotifyEvent::Bind<&PanelLife::PreInit>(this));
        panel->SetOnInit(TNotifyEvent::Bind<&PanelLife::Init>(this));
        panel->SetOnPaint(TNotifyEvent::Bind<&PanelLife::Paint>(this));
        panel->SetOnResize(TNotifyEvent::Bind<&PanelLife::Resize>(this));
        panel->OnClick = TNotifyEvent::Bind<&PanelLife::Click>(this);
        panel->SetOnError(TGetStrProc::Bind<&PanelLife::Error>(this));
        // Runs after the settings above and can override them. A raise here reaches the outer
        // guard and skips the whole life.
        if (configure) configure(*panel);

        // Each step goes on after one that raised, as an application's next message would.
        const auto repaint = [panel] {
            // RDW_UPDATENOW has the window painted before the call returns, so a raise belongs to
            // this step.
            RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        };
        Guarded([&] {
            form->Show();
            Application->ProcessMessages();
        });
        Guarded(repaint);
        Guarded([&] {
            panel->SetBounds(10, 10, 96, 72);
            Application->ProcessMessages();
        });
        // The palette messages a top-level window would pass on.
        Guarded([&] {
            SendMessageA(panel->Handle(), WM_QUERYNEWPALETTE, 0, 0);
            // The form's handle as WPARAM makes the change look like another window's, not the
            // panel's own.
            SendMessageA(panel->Handle(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(form->Handle()), 0);
        });
        Guarded([&] {
            panel->RecreateWnd();
            Application->ProcessMessages();
        });
        Guarded(repaint);
        Guarded([&] {
            SendMessageA(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            SendMessageA(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            Application->ProcessMessages();
        });
        Guarded(repaint);
        // What a host beyond the published properties asks for: a frame, the display's scale.
        Guarded([&] {
            panel->GrabFrame();
            panel->DpiScale();
        });
    });
    // The form has freed the panel by now; Resize tests this pointer.
    FPanel = nullptr;
}

void PanelLife::Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const Exception& e) { escaped.push_back(e.Message()); } catch (const std::exception& e) {
        escaped.push_back(String(e.what()));
    } catch (...) { escaped.push_back(String("Unknown exception")); }
}

void PanelLife::PreInit(TObject*) {
    ++preInits;
    if (onPreInit) onPreInit();
}

void PanelLife::Init(TObject*) {
    ++inits;
    if (onInit) onInit();
}

void PanelLife::Paint(TObject*) {
    ++paints;
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLubyte rgba[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Pure green, bytes 0, 255, 0, gives 255 << 8 = 0x00FF00. The zeroed buffer yields 0 if
    // nothing is read.
    lastPixel = (long{rgba[0]} << 16) | (long{rgba[1]} << 8) | long{rgba[2]};
    if (onPaint) onPaint();
}

void PanelLife::Resize(TObject*) {
    ++resizes;
    if (FPanel && FPanel->HandleAllocated()) glViewport(0, 0, FPanel->Width(), FPanel->Height());
    if (onResize) onResize();
}

void PanelLife::Click(TObject*) {
    ++clicks;
    if (onClick) onClick();
}

void PanelLife::Error(const String& message) {
    errors.push_back(message);
    if (onError) onError(message);
}

void PanelLife::Escaped(TObject*, const Exception& e) { escaped.push_back(e.Message()); }

} // namespace reliability
