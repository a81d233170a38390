#include "panel/gl/context_functions.h"
#include "panel/gl/gl_functions.h"

const char* const TContextFunctions::kNames[kEntryCount] = {
    "wglChoosePixelFormatARB", "wglGetPixelFormatAttribivARB", "wglCreateContextAttribsARB", "wglSwapIntervalEXT",
    "wglGetSwapIntervalEXT",   "wglGetExtensionsStringARB",    "wglGetExtensionsStringEXT",  "glGetStringi",
};

PROC TContextFunctions::Lookup(TEntry entry) {
    if (!FLooked[entry]) {
        FFound[entry] = wglGetProcAddress(kNames[entry]);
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
