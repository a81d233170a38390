// A form with one panel, every system call of the panel's module that the binding makes hooked into
// one ordered log, and the panel's events recorded in that log too.
#pragma once
#include <GL/gl.h>
#include <functional>
#include <string>
#include <vector>
#include "panel_access.h"
#include "system_text.h"
#include "tools/instrument/import_hook.h"
#include "vcl/forms.h"

namespace panel_test {

// The descriptor's flags for the constructed set: a window, OpenGL, double-buffered.
constexpr DWORD kWindowOpenGLDouble = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

// The panel module, whose imports the hooks patch.
HMODULE PanelModule();

// Makes a described format one that needs a palette of 8 colour bits, red 3 at 0, green 3 at 3,
// blue 2 at 6 (no format of the display here needs one).
void MakePaletteFormat(PIXELFORMATDESCRIPTOR& pfd);

struct PanelRig {
    PanelRig();
    ~PanelRig();
    PanelRig(const PanelRig&) = delete;
    PanelRig& operator=(const PanelRig&) = delete;

    // Creates the panel's window (the form's first, hidden) and pumps what that posted.
    void MakeWindow();
    // Shows the form and handles what showing it brought, paints among them.
    void Show();
    void DropWindow() { panel->DestroyHandle(); }
    // A real WM_PAINT of the panel's whole window, handled before this returns.
    void Repaint();

    // Makes the described format need a palette (MakePaletteFormat).
    void DescribePaletteFormat();

    // The performance counter hands out these readings in turn.
    void ScriptCounter(std::vector<LONGLONG> readings);

    std::vector<std::string> Names() const { return log.Names(); }

    void PreInit(TObject* sender);
    void Init(TObject* sender);
    void PaintEvent(TObject* sender);
    void Error(const String& message);

    hooks::CallLog log;
    WREL_HOOK(GetDC) getDC;
    WREL_HOOK(ReleaseDC) releaseDC;
    WREL_HOOK(ChoosePixelFormat) choosePixelFormat;
    WREL_HOOK(SetPixelFormat) setPixelFormat;
    WREL_HOOK(DescribePixelFormat) describePixelFormat;
    WREL_HOOK(DeleteObject) deleteObject;
    WREL_HOOK(SwapBuffers) swapBuffers;
    WREL_HOOK(wglCreateContext) createContext;
    WREL_HOOK(wglMakeCurrent) makeCurrent;
    WREL_HOOK(wglDeleteContext) deleteContext;
    WREL_HOOK(wglGetCurrentContext) currentContext;
    WREL_HOOK(wglGetCurrentDC) currentDC;
    WREL_HOOK(glFinish) finish;
    WREL_HOOK(QueryPerformanceCounter) counter;
    // Not in the log: the palette's own making, for its failures.
    WREL_HOOK(CreatePalette) createPalette;
    hooks::ImportHook<"malloc", void*(std::size_t)> allocate;

    TForm* form;
    TOpenGLWrelPanel* panel;
    std::vector<String> errors;
    // Whether the panel had a window when OnPreInit fired.
    std::vector<bool> preInitHadWindow;
    // Optional behaviour inside the events, run after they were logged.
    std::function<void()> onPreInit, onInit, onPaint;
    std::function<void(const String&)> onError;
};

} // namespace panel_test
