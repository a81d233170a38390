#include "panel/gl/wgl_functions.h"
#include <cstring>

bool WglHasExtension(HDC dc, const char* name) {
    const char* list = nullptr;
    if (const auto arb = WglFunction<PFNWGLGETEXTENSIONSSTRINGARBPROC>("wglGetExtensionsStringARB")) list = arb(dc);
    else if (const auto ext = WglFunction<PFNWGLGETEXTENSIONSSTRINGEXTPROC>("wglGetExtensionsStringEXT")) list = ext();
    if (!list) return false;
    // Whole names only: WGL_EXT_swap_control is a prefix of WGL_EXT_swap_control_tear.
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}
