// The OpenGL panel on a form: a heading along the top and the panel filling the rest, drawing a
// shaded triangle and a line of text from its bitmap font lists; saved as a screenshot to the path
// given on the command line.
#include <cstdio>
#include <cstring>
#include <GL/gl.h>
#include "panel/Topenglwrelpanel.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "rtl/exceptions.h"
#include "example_form.h"
#include "window_capture.h"

namespace {

// Without spaces: Wine's bitmap lists give the space glyph no advance.
const char kText[] = "Font2D:TOpenGLWrelPanel";

struct TScene {
    TOpenGLWrelPanel* Panel = nullptr;
    int Errors = 0;

    // The viewport follows the panel's size at every frame.
    void Paint(TObject*) {
        glViewport(0, 0, Panel->Width(), Panel->Height());
        glClearColor(0.08f, 0.10f, 0.16f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBegin(GL_TRIANGLES);
        glColor3f(0.95f, 0.25f, 0.20f); glVertex2f(-0.6f, -0.6f);
        glColor3f(0.20f, 0.85f, 0.30f); glVertex2f(0.6f, -0.6f);
        glColor3f(0.25f, 0.45f, 1.00f); glVertex2f(0.0f, 0.6f);
        glEnd();
        if (const OpenGLWrelFont2D* font = Panel->Font2D()) {
            glColor3f(1, 1, 1);
            glRasterPos2f(-0.9f, 0.8f);
            glListBase(font->ListBase - static_cast<GLuint>(font->FirstGlyph));
            glCallLists(static_cast<GLsizei>(std::strlen(kText)), GL_UNSIGNED_BYTE, kText);
        }
    }

    void Error(const String& message) {
        ++Errors;
        std::fprintf(stderr, "gl_panel: %s", message.ToUtf8().c_str());
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gl_panel OUTPUT.png\n");
        return 2;
    }
    try {
        TForm* form = CreateExampleForm("OpenGL panel", 480, 360);

        auto* heading = new TPanel(form);
        heading->SetParent(form);
        heading->SetCaption("TOpenGLWrelPanel, aligned to the client area");
        heading->SetAlign(alTop);
        heading->SetHeight(40);

        TScene scene;
        scene.Panel = new TOpenGLWrelPanel(form);
        scene.Panel->SetAlign(alClient);
        scene.Panel->SetFont2D_Enabled(true);
        scene.Panel->Font2D_Type()->SetHeight(-16);
        scene.Panel->SetOnPaint(TNotifyEvent::Bind<&TScene::Paint>(&scene));
        scene.Panel->SetOnError(TGetStrProc::Bind<&TScene::Error>(&scene));
        scene.Panel->SetParent(form);

        form->Show();
        SettleForCapture(form);
        // The frame as drawn, placed where the panel's client area is on the screen.
        TPixelOverlay frame{POINT{0, 0}, scene.Panel->GrabFrame()};
        if (frame.Frame.Empty()) throw Exception("the panel did not paint");
        ClientToScreen(scene.Panel->Handle(), &frame.ScreenOrigin);
        SaveWindowAsPng(form->Handle(), argv[1], &frame);
        std::printf("%s\n", argv[1]);
        delete form;
        return scene.Errors == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gl_panel: %s\n", e.what());
        return 1;
    }
}
