// A form with one TOpenGLWrelPanel that fills it, built against the installed package only. It
// paints a few frames and checks one of them: a green square on blue.
//
//   spinning_square        prints what it drew; exit 0 when the frame holds the scene's colours
#include <cstdio>
#include <GL/gl.h>
#include "panel/Topenglwrelpanel.h"
#include "vcl/forms.h"

namespace {

struct TScene {
    TOpenGLWrelPanel* Panel = nullptr;
    int Paints = 0;

    void Resize(TObject*) {
        const SIZE size = Panel->ClientSizeInPixels();
        glViewport(0, 0, size.cx, size.cy);
    }

    void Paint(TObject*) {
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        glRotatef(static_cast<float>(Paints) * 3.0f, 0.0f, 0.0f, 1.0f);
        glColor3f(0.0f, 1.0f, 0.0f);
        glRectf(-0.3f, -0.3f, 0.3f, 0.3f);
        ++Paints;
    }
};

} // namespace

int main() {
    try {
        Application->Initialize();
        TForm* form = nullptr;
        Application->CreateForm(form);
        form->SetCaption("Spinning square");
        form->SetClientWidth(320);
        form->SetClientHeight(240);

        TScene scene;
        scene.Panel = new TOpenGLWrelPanel(form);
        scene.Panel->SetParent(form);
        scene.Panel->SetAlign(alClient);
        scene.Panel->SetOnResize(TNotifyEvent::Bind<&TScene::Resize>(&scene));
        scene.Panel->SetOnPaint(TNotifyEvent::Bind<&TScene::Paint>(&scene));
        form->Show();
        for (int i = 0; i < 30; ++i) {
            scene.Panel->Invalidate();
            Application->ProcessMessages();
        }
        const TFrameImage frame = scene.Panel->GrabFrame();
        const std::uint32_t corner = frame.Pixel(2, 2) & 0xFFFFFF;
        const std::uint32_t middle = frame.Pixel(frame.Width / 2, frame.Height / 2) & 0xFFFFFF;
        std::printf("%d paints of %dx%d; corner %06X, middle %06X\n", scene.Paints, frame.Width, frame.Height,
                    static_cast<unsigned>(corner), static_cast<unsigned>(middle));
        delete form;
        return corner == 0x0000FF && middle == 0x00FF00 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "spinning_square: %s\n", e.what());
        return 1;
    }
}
