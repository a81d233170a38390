#include "panel/gl/context_functions.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Whether the space-separated `list` holds `name` as a whole entry.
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

} // namespace

PROC DriverFunction(const char* name) {
    const PROC found = wglGetProcAddress(name);
    // Some drivers answer a name they do not have with a small number rather than null.
    const auto value = reinterpret_cast<std::intptr_t>(found);
    return value == 1 || value == 2 || value == 3 || value == -1 ? nullptr : found;
}

const char* const TContextFunctions::kNames[kEntryCount] = {
    "wglChoosePixelFormatARB", "wglGetPixelFormatAttribivARB", "wglCreateContextAttribsARB", "wglSwapIntervalEXT",
    "wglGetSwapIntervalEXT",   "wglGetExtensionsStringARB",    "wglGetExtensionsStringEXT",  "glGetStringi",
};

PROC TContextFunctions::Lookup(TEntry entry) {
    if (!FLooked[entry]) {
        FFound[entry] = DriverFunction(kNames[entry]);
        FLooked[entry] = true;
    }
    return FFound[entry];
}

bool TContextFunctions::HasExtension(HDC dc, const char* name) {
    const char* list = nullptr;
    if (const auto arb = Find<PFNWGLGETEXTENSIONSSTRINGARBPROC>(kExtensionsStringARB)) list = arb(dc);
    else if (const auto ext = Find<PFNWGLGETEXTENSIONSSTRINGEXTPROC>(kExtensionsStringEXT)) list = ext();
    return ListHasName(list, name);
}

bool GlHasExtension(TContextFunctions& functions, const char* name) {
    // The version string is there on every context; GL_MAJOR_VERSION would be an error before 3.0.
    int major = 0;
    if (const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION)))
        std::sscanf(version, "%d", &major);
    if (major < 3) return ListHasName(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
    const auto entry = functions.GetStringi();
    if (!entry) return false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* listed = reinterpret_cast<const char*>(entry(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (listed && std::strcmp(listed, name) == 0) return true;
    }
    return false;
}
