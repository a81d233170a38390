#include "panel/gl/gl_functions.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/context_functions.h"
#include "rtl/exceptions.h"

TOpenGLProc GlFunction(const char* name) {
    PROC found = wglGetProcAddress(name);
    // Some drivers answer a name they do not have with a small number rather than null.
    const auto value = reinterpret_cast<std::intptr_t>(found);
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1) {
        const HMODULE library = GetModuleHandleA("opengl32.dll");
        found = library ? ::GetProcAddress(library, name) : nullptr;
    }
    return reinterpret_cast<TOpenGLProc>(found);
}

TOpenGLProc GlFunction(const char* core, const char* extension) {
    const TOpenGLProc found = GlFunction(core);
    return found ? found : GlFunction(extension);
}

bool ListHasName(const char* list, const char* name) {
    // A name holds no space: one that does would match listed neighbours.
    if (!list || !*name || std::strchr(name, ' ')) return false;
    // Whole names only: WGL_EXT_swap_control is a prefix of WGL_EXT_swap_control_tear.
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

bool GlHasExtension(TContextFunctions& wgl, const char* name) {
    // The version string is there on every context; GL_MAJOR_VERSION would be an error before 3.0.
    int major = 0;
    if (const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION)))
        std::sscanf(version, "%d", &major);
    if (major < 3) return ListHasName(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
    const auto entry = wgl.GetStringi();
    if (!entry) return false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* listed = reinterpret_cast<const char*>(entry(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (listed && std::strcmp(listed, name) == 0) return true;
    }
    return false;
}

// The panel's side: a programming error raises, a failure of the system goes to OnError.

namespace {

// `call` was given `name` (of a `what`) while the panel has `context` and it is (not) `away`.
void RequireUse(const char* call, const char* what, const char* name, bool context, bool away) {
    if (!name || !*name) throw Exception(String(call) + ": the " + what + " name is empty");
    if (!context) throw Exception(String(call) + "(" + name + "): the panel has no rendering context");
    if (away) throw Exception(String(call) + "(" + name + "): the rendering context is with another thread");
}

} // namespace

TOpenGLProc TOpenGLWrelPanel::GetProcAddress(const char* name) {
    RequireUse("GetProcAddress", "function", name, FRC, FFeatures->ContextAway() && OnWindowThread());
    // Entry points belong to the context that is current when they are looked up.
    if (!MakeCurrent()) return nullptr;
    return GlFunction(name);
}

bool TOpenGLWrelPanel::ExtensionSupported(const char* name) {
    RequireUse("ExtensionSupported", "extension", name, FRC, FFeatures->ContextAway() && OnWindowThread());
    if (!MakeCurrent()) return false;
    return std::strncmp(name, "WGL_", 4) == 0 ? FFeatures->Functions.HasExtension(FDC, name)
                                              : GlHasExtension(FFeatures->Functions, name);
}
