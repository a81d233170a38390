#include "panel/gl/wgl_functions.h"
#include <cstring>

const char* const TWglFunctions::kNames[kEntryCount] = {
    "wglChoosePixelFormatARB", "wglGetPixelFormatAttribivARB", "wglCreateContextAttribsARB", "wglSwapIntervalEXT",
    "wglGetSwapIntervalEXT",   "wglGetExtensionsStringARB",    "wglGetExtensionsStringEXT",
};

PROC TWglFunctions::Lookup(TEntry entry) {
    if (!FLooked[entry]) {
        FFound[entry] = wglGetProcAddress(kNames[entry]);
        FLooked[entry] = true;
    }
    return FFound[entry];
}

bool TWglFunctions::HasExtension(HDC dc, const char* name) {
    const char* list = nullptr;
    if (const auto arb = Find<PFNWGLGETEXTENSIONSSTRINGARBPROC>(kExtensionsStringARB)) list = arb(dc);
    else if (const auto ext = Find<PFNWGLGETEXTENSIONSSTRINGEXTPROC>(kExtensionsStringEXT)) list = ext();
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
