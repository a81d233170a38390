// The creation of a 4.5 core context by the panel (a context request), by a bare Win32 window and
// by GLFW, side by side in one run: each from nothing to the context current, the destruction
// untimed. Built when GLFW's sources are given (WREL_GLFW_SOURCE; tools/glfw_source.sh).
//   glfw_creation [--quick]
#include <windows.h>
#include <GLFW/glfw3.h>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include "creation_rounds.h"
#include "figure_lines.h"
#include "rounds.h"

namespace {

constexpr int kSize = 256;

double GlfwCreationRound(int creations) {
    double total = 0;
    for (int i = 0; i < creations; ++i) {
        const double start = Now();
        GLFWwindow* window = glfwCreateWindow(kSize, kSize, "glfw_creation", nullptr, nullptr);
        if (window) glfwMakeContextCurrent(window);
        total += Now() - start;
        if (!window) throw std::runtime_error("GLFW made no 4.5 core context");
        glfwDestroyWindow(window);
    }
    return total / creations;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int rounds = quick ? 3 : 25, creations = quick ? 1 : 4;
    try {
        if (!glfwInit()) throw std::runtime_error("glfwInit failed");
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        // GLFW loads WGL's extension functions at its first window: that is left out, as the
        // panel's package loading is.
        GlfwCreationRound(1);
        TPanelSetup panel;
        panel.Core45 = true;
        TPlainSteps plain;
        plain.Core45 = true;
        const auto costs = Alternate(rounds, {
                                                 [&] { return PanelCreationRound(creations, kSize, panel); },
                                                 [&] { return PlainCreationRound(creations, kSize, plain); },
                                                 [&] { return GlfwCreationRound(creations); },
                                             });
        std::printf("glfw_creation%s: target %s, Wine %s, GLFW %s\n", quick ? " --quick" : "", TargetName(),
                    WineVersion(), glfwGetVersionString());
        std::printf("creation to a current 4.5 core context (us per creation; %d rounds A B C)\n", rounds);
        PrintSide("form + panel, 4.5 core request", Summarise(costs[0]), 1e6, "us");
        PrintSide("plain, bare, making 4.5 core", Summarise(costs[1]), 1e6, "us");
        PrintSide("GLFW window, 4.5 core", Summarise(costs[2]), 1e6, "us");
        PrintRatio("panel / bare plain", costs[0], costs[1]);
        PrintRatio("panel / GLFW", costs[0], costs[2]);
        glfwTerminate();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glfw_creation: %s\n", e.what());
        return 1;
    }
    return 0;
}
