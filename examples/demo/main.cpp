// The demo a new user sees first: a form stored in the text form format, holding the OpenGL panel
// with a lit, spinning cube, a 3D title and a 2D overlay of figures. Headless by default: renders a
// number of frames, saves a screenshot and prints the frame-rate figures.
#include <cstdio>
#include <stdexcept>
#include "demo_form.h"
#include "options.h"
#undef RegisterClass // the system header's window-class macro, not the class registry
#include "rtl/class_registry.h"

int main(int argc, char** argv) {
    TDemoRun run;
    try {
        run.Options = ParseDemoOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "demo: %s\n%s", e.what(), kDemoUsage);
        return 2;
    }
    if (run.Options.Help) {
        std::fputs(kDemoUsage, stdout);
        return 0;
    }
    try {
        // The classes the form names.
        RegisterClass(&TOpenGLWrelPanel::StaticClass);
        RegisterClass(&TDemoForm::StaticClass);
        TDemoForm::UseFormFile(run.Options.FormFile);
        Application->Initialize();
        Application->OnException = TExceptionEvent::Bind<&TDemoRun::ApplicationException>(&run);
        TDemoForm* form = nullptr;
        Application->CreateForm(form);
        form->SetRun(&run);
        Application->Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo: %s\n", e.what());
        return 1;
    }
    if (run.Errors > 0) return 1;
    if (!run.Options.Interactive && !run.Saved) {
        std::fprintf(stderr, "demo: the window closed before the run saved its screenshot\n");
        return 1;
    }
    return 0;
}
