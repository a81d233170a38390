// The OpenGLWrel package loaded at run time, as an application does: by absolute path, with no
// link to the panel's code. The panel's class is found through the class registry (by this
// program, or by the form reader when a form file such as the designer saves names it); its
// properties and OnPaint are set through the published properties alone. The program checks the
// pixels the panel drew, then unloads the package (its Finalize runs). It never calls Register.
//
//   runtime_package [FORM.txt]      exit 0 when the panel drew what OnPaint asked
#include <cstdio>
#include <filesystem>
#include <GL/gl.h>
#include "example_form.h"
#include "tools/capture/window_capture.h"
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "vcl/packages.h"

namespace {

struct TPixel {
    unsigned char R, G, B;
};

// Clears to one colour and fills the middle with another, then reads both back from the back
// buffer before the panel swaps.
struct TScene {
    TControl* Panel = nullptr;
    int Paints = 0;
    TPixel Corner{}, Middle{};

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
        ++Paints;
    }
};

std::filesystem::path ProgramFolder() {
    wchar_t exe[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return std::filesystem::path(std::wstring(exe, n)).parent_path();
}

String Text(const std::filesystem::path& path) {
    const std::wstring wide = path.wstring();
    return String(std::u16string(wide.begin(), wide.end()));
}

TComponent* FindPanel(TComponent* form) {
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (SameText(form->Components(i)->ClassName(), "TOpenGLWrelPanel")) return form->Components(i);
    throw Exception("the form holds no TOpenGLWrelPanel");
}

// Draws through a panel of the loaded package; true when the pixels are the scene's.
bool DrawWithPanel(const char* formFile) {
    TForm* form = CreateExampleForm("OpenGLWrel loaded at run time", 240, 180);
    TComponent* panel = nullptr;
    if (formFile) {
        form->LoadFromFile(String::FromAnsi(formFile));
        panel = FindPanel(form);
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
    delete form;

    std::printf("%d paint(s); corner %u,%u,%u; middle %u,%u,%u\n", scene.Paints, scene.Corner.R, scene.Corner.G,
                scene.Corner.B, scene.Middle.R, scene.Middle.G, scene.Middle.B);
    const bool cornerBlue = scene.Corner.R == 0 && scene.Corner.G == 0 && scene.Corner.B == 255;
    const bool middleYellow = scene.Middle.R == 255 && scene.Middle.G == 255 && scene.Middle.B == 0;
    return scene.Paints > 0 && cornerBlue && middleYellow;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: runtime_package [FORM.txt]\n");
        return 2;
    }
    try {
        HMODULE package = LoadPackage(Text(ProgramFolder() / "OpenGLWrel.bpl"));
        bool drawn = false;
        try {
            drawn = DrawWithPanel(argc == 2 ? argv[1] : nullptr);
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
