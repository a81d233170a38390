// The OpenGLWrel package loaded at run time, as an application does: by absolute path, with no
// link to the panel's code. The panel's class is found through the class registry (by this
// program, or by the form reader when a form file such as the designer saves names it); its
// properties and OnPaint are set through the published properties alone. The program checks the
// pixels the panel drew, then unloads the package (its Finalize runs). It never calls Register.
//
//   runtime_package [FORM.txt] [--screenshot FILE.png]
//                                   exit 0 when the panel drew what OnPaint asked
#include <cstdio>
#include <stdexcept>
#include <filesystem>
#include <memory>
#include <GL/gl.h>
#include "example_form.h"
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "vcl/command_line.h"
#include "vcl/file_bytes.h"
#include "vcl/packages.h"
#include "vcl/win32_error.h"
#include "window_capture.h"

namespace {

struct TPixel {
    unsigned char R, G, B;
};

// Clears to one colour and fills the middle with another, then reads both back from the back
// buffer before the panel swaps; the whole frame too when a screenshot is asked for.
struct TScene {
    TControl* Panel = nullptr;
    int Paints = 0;
    TPixel Corner{}, Middle{};
    bool Grab = false;
    TFrameImage Frame;

    void Paint(TObject*) {
        const int w = Panel->Width(), h = Panel->Height();
        glViewport(0, 0, w, h);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1.0f, 1.0f, 0.0f);
        glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(1, 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, &Corner);
        glReadPixels(w / 2, h / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, &Middle);
        if (Grab) Frame = ReadDrawBuffer(w, h);
        ++Paints;
    }
};

struct TArguments {
    std::string FormFile, Screenshot;
};

TArguments Parse(const std::vector<std::string>& args) {
    TArguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--screenshot" && i + 1 < args.size()) a.Screenshot = args[++i];
        else if (args[i].rfind("--", 0) != 0 && a.FormFile.empty()) a.FormFile = args[i];
        else throw std::invalid_argument(args[i]);
    }
    return a;
}

std::filesystem::path ProgramFolder() {
    wchar_t exe[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return std::filesystem::path(std::wstring(exe, n)).parent_path();
}

String Text(const std::filesystem::path& path) {
    const std::wstring wide = path.wstring();
    return String(std::u16string(wide.begin(), wide.end()));
}

// Loads the form file into the form, as the application's own form; the bindings whose handlers
// belong to the application that made the form are listed, and OnPaint is this program's.
TComponent* LoadForm(TForm* form, const std::string& file) {
    std::vector<TUnboundHandler> unbound;
    try {
        ReadComponentFromText(ReadFileBytes(String(file), "form file"), form, &unbound);
    } catch (const Exception& e) { throw Exception(String(file) + String(": ") + e.Message()); }
    TComponent* panel = nullptr;
    std::string panels;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        if (!SameText(c->ClassName(), "TOpenGLWrelPanel")) continue;
        if (!panel) panel = c;
        panels += (panels.empty() ? "" : ", ") + c->Name().ToUtf8();
    }
    if (!panel) throw Exception(String(file) + String(": the form holds no TOpenGLWrelPanel"));
    std::printf("form %s: %s (%s), %dx%d, panels %s; drawing in %s\n", file.c_str(), form->Name().ToUtf8().c_str(),
                form->ClassName(), form->ClientWidth(), form->ClientHeight(), panels.c_str(),
                panel->Name().ToUtf8().c_str());
    for (const TUnboundHandler& h : unbound)
        std::printf("  %s.%s = %s (line %d): a handler of the application that made the form, not bound here\n",
                    h.Component.c_str(), h.Event.c_str(), h.Handler.c_str(), h.Line);
    return panel;
}

// Draws through a panel of the loaded package; true when the pixels are the scene's.
bool DrawWithPanel(const TArguments& a) {
    // Freed on every path before the package goes: its panels' code is the package's.
    std::unique_ptr<TForm> owned(CreateExampleForm("OpenGLWrel loaded at run time", 240, 180));
    TForm* form = owned.get();
    TComponent* panel = nullptr;
    if (!a.FormFile.empty()) {
        panel = LoadForm(form, a.FormFile);
    } else {
        panel = FindClass("TOpenGLWrelPanel")->Create(form);
        panel->SetName("GL");
        static_cast<TControl*>(panel)->SetParent(form);
        ReadPropertyFromText("Align = alClient", panel, form);
        ReadPropertyFromText("PFDFlags = [f_PFD_DRAW_TO_WINDOW, f_PFD_SUPPORT_OPENGL, f_PFD_DOUBLEBUFFER]", panel,
                             form);
    }
    TScene scene;
    scene.Panel = static_cast<TControl*>(panel);
    const TPropInfo* onPaint = panel->ClassType()->FindProp("OnPaint");
    if (!onPaint) throw Exception("the panel publishes no OnPaint");
    onPaint->Access.SetMethod(panel, TNotifyEvent::Bind<&TScene::Paint>(&scene).ToMethod());

    form->Show();
    SettleForCapture(form);
    if (!a.Screenshot.empty()) {
        auto* windowed = static_cast<TWinControl*>(panel);
        scene.Grab = true;
        RedrawWindow(windowed->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        POINT origin{0, 0};
        if (!ClientToScreen(windowed->Handle(), &origin)) throw Win32Error("ClientToScreen");
        SaveWindowAsPng(form->Handle(), a.Screenshot, {TPixelOverlay{origin, scene.Frame}});
        std::printf("screenshot: %s\n", a.Screenshot.c_str());
    }
    owned.reset();

    std::printf("%d paint(s); corner %u,%u,%u; middle %u,%u,%u\n", scene.Paints, scene.Corner.R, scene.Corner.G,
                scene.Corner.B, scene.Middle.R, scene.Middle.G, scene.Middle.B);
    const bool cornerBlue = scene.Corner.R == 0 && scene.Corner.G == 0 && scene.Corner.B == 255;
    const bool middleYellow = scene.Middle.R == 255 && scene.Middle.G == 255 && scene.Middle.B == 0;
    return scene.Paints > 0 && cornerBlue && middleYellow;
}

} // namespace

int main() {
    TArguments arguments;
    try {
        arguments = Parse(CommandLineArguments());
    } catch (const std::exception&) {
        std::fprintf(stderr, "usage: runtime_package [FORM.txt] [--screenshot FILE.png]\n");
        return 2;
    }
    try {
        HMODULE package = LoadPackage(Text(ProgramFolder() / "OpenGLWrel.bpl"));
        bool drawn = false;
        try {
            drawn = DrawWithPanel(arguments);
        } catch (...) {
            UnloadPackage(package);
            throw;
        }
        UnloadPackage(package);
        std::printf("package unloaded; the class is %s\n", GetClass("TOpenGLWrelPanel") ? "still registered" : "gone");
        return drawn && !GetClass("TOpenGLWrelPanel") ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "runtime_package: %s\n", e.what());
        return 1;
    }
}
