// An OpenGL 4.5 core program on the panel: shaders, a vertex array and buffers, a uniform block,
// a texture, multisampling and sRGB asked from the panel, the driver's debug messages in the log.
// Headless by default: renders a number of frames, saves the last as a screenshot and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "core_form.h"
#undef RegisterClass // the system header's window-class macro, not the class registry
#include "rtl/class_registry.h"

namespace {

const char kUsage[] = "usage: core_profile [--frames N] [--screenshot FILE.png]\n"
                      "       core_profile --interactive\n"
                      "  --frames N        frames to render before saving the screenshot (default 60)\n"
                      "  --screenshot FILE where the last frame is saved as PNG (default core_profile.png)\n"
                      "  --interactive     keep the window open until it is closed\n";

// False with a message on the error output when an argument is wrong.
bool ParseArguments(int argc, char** argv, TCoreRun& run) {
    run.Screenshot = "core_profile.png";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--interactive") {
            run.Interactive = true;
        } else if (arg == "--frames" && hasValue) {
            char* end = nullptr;
            const long frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || frames < 1 || frames > 1000000) {
                std::fprintf(stderr, "core_profile: --frames needs a whole number from 1 to 1000000, not '%s'\n%s",
                             argv[i], kUsage);
                return false;
            }
            run.Frames = static_cast<int>(frames);
        } else if (arg == "--screenshot" && hasValue) {
            run.Screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "core_profile: unknown or incomplete argument '%s'\n%s", arg.c_str(), kUsage);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    TCoreRun run;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!ParseArguments(argc, argv, run)) return 2;
    try {
        RegisterClass(&TOpenGLWrelPanel::StaticClass);
        RegisterClass(&TCoreForm::StaticClass);
        Application->Initialize();
        Application->OnException = TExceptionEvent::Bind<&TCoreRun::ApplicationException>(&run);
        TCoreForm* form = nullptr;
        Application->CreateForm(form);
        form->SetRun(&run);
        Application->Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "core_profile: %s\n", e.what());
        return 1;
    }
    if (run.Errors > 0) return 1;
    if (!run.Interactive && !run.Saved) {
        std::fprintf(stderr, "core_profile: the window closed before the run saved its screenshot\n");
        return 1;
    }
    return 0;
}
