/*
 * Builds a form with one panel, hooks the system calls of the panel's module and binds the panel's
 * events, so that calls and events land in one log in the order they happen. A test sets its
 * faults and callbacks first, then calls MakeWindow or Show, clears the log and triggers the step
 * it wants to compare. Hooks can also be given a replacement, which is how a palette format or a
 * scripted counter is put in place of the real one. Each event handler checks its sender where it
 * gets one, or stores the message, and then runs the test's own callback.
 */
#include <gtest/gtest.h>
#include "panel_rig.h"

namespace panel_test {

// GetModuleHandleA loads nothing and returns null when the module is not in the process, so the
// module has to be loaded before a rig is built.
HMODULE PanelModule() { return GetModuleHandleA("openglwrel_panel.dll"); }

// Members are made in the order of their declaration: the log first, then the hooks that write to
// it, then the form and panel, whose construction is thus already hooked. The events are bound to
// this object, so its address must not change.
PanelRig::PanelRig()
    : getDC(PanelModule(), "user32.dll", &log), releaseDC(PanelModule(), "user32.dll", &log),
      choosePixelFormat(PanelModule(), "gdi32.dll", &log), setPixelFormat(PanelModule(), "gdi32.dll", &log),
      describePixelFormat(PanelModule(), "gdi32.dll", &log), deleteObject(PanelModule(), "gdi32.dll", &log),
      swapBuffers(PanelModule(), "gdi32.dll", &log), createContext(PanelModule(), "opengl32.dll", &log),
      makeCurrent(PanelModule(), "opengl32.dll", &log), deleteContext(PanelModule(), "opengl32.dll", &log),
      currentContext(PanelModule(), "opengl32.dll", &log), currentDC(PanelModule(), "opengl32.dll", &log),
      finish(PanelModule(), "opengl32.dll", &log), counter(PanelModule(), "kernel32.dll", &log),
      createPalette(PanelModule(), "gdi32.dll"), allocate(PanelModule(), "msvcrt.dll"), form(new TForm(nullptr)),
      panel(new TOpenGLWrelPanel(form)) {
    form->SetBounds(0, 0, 200, 150);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 64, 48);
    panel->SetOnPreInit(TNotifyEvent::Bind<&PanelRig::PreInit>(this));
    panel->SetOnInit(TNotifyEvent::Bind<&PanelRig::Init>(this));
    panel->SetOnPaint(TNotifyEvent::Bind<&PanelRig::PaintEvent>(this));
    panel->SetOnError(TGetStrProc::Bind<&PanelRig::Error>(this));
}

// The form (and with it the panel and its window) goes while the hooks still record.
PanelRig::~PanelRig() { delete form; }

void PanelRig::MakeWindow() {
    panel->HandleNeeded();
    Application->ProcessMessages();
}

void PanelRig::Show() {
    form->Show();
    Application->ProcessMessages();
}

void PanelRig::Repaint() { RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

void MakePaletteFormat(PIXELFORMATDESCRIPTOR& pfd) {
    pfd.dwFlags |= PFD_NEED_PALETTE;
    pfd.cColorBits = 8;
    pfd.cRedBits = 3;
    pfd.cRedShift = 0;
    pfd.cGreenBits = 3;
    pfd.cGreenShift = 3;
    pfd.cBlueBits = 2;
    pfd.cBlueShift = 6;
}

void PanelRig::DescribePaletteFormat() {
    describePixelFormat.Replace([this](HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR pfd) {
        // The real call comes first because it fills the whole descriptor; only then can the
        // palette fields be written over it. The real result is passed on.
        const int result = describePixelFormat.CallReal(dc, format, size, pfd);
        MakePaletteFormat(*pfd);
        return result;
    });
}

// The replacement owns the readings and its position in them, so a new script starts again from
// its first value. A reading past the end makes at() throw instead of repeating a value.
void PanelRig::ScriptCounter(std::vector<LONGLONG> readings) {
    counter.Replace([readings = std::move(readings), next = std::size_t{0}](LARGE_INTEGER* value) mutable {
        value->QuadPart = readings.at(next++);
        return TRUE;
    });
}

void PanelRig::PreInit(TObject* sender) {
    EXPECT_EQ(sender, panel);
    log.Mark("OnPreInit");
    preInitHadWindow.push_back(panel->HandleAllocated());
    if (onPreInit) onPreInit();
}

void PanelRig::Init(TObject* sender) {
    EXPECT_EQ(sender, panel);
    log.Mark("OnInit");
    if (onInit) onInit();
}

void PanelRig::PaintEvent(TObject* sender) {
    EXPECT_EQ(sender, panel);
    log.Mark("OnPaint");
    if (onPaint) onPaint();
}

void PanelRig::Error(const String& message) {
    log.Mark("OnError");
    errors.push_back(message);
    if (onError) onError(message);
}

} // namespace panel_test
