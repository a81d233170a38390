#include "panel/gl/gl_functions.h"
#include <cstring>
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/context_functions.h"
#include "rtl/exceptions.h"

TOpenGLProc GlFunction(const char* name) {
    PROC found = DriverFunction(name);
    if (!found) {
        const HMODULE library = GetModuleHandleA("opengl32.dll");
        found = library ? ::GetProcAddress(library, name) : nullptr;
    }
    return reinterpret_cast<TOpenGLProc>(found);
}

TOpenGLProc GlFunction(const char* core, const char* extension) {
    const TOpenGLProc found = GlFunction(core);
    return found ? found : GlFunction(extension);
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
