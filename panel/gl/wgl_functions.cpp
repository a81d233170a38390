/*
 * Takes the extension list from the ARB query, or from the EXT one, which needs no device context,
 * without ARB.
 */
#include "panel/gl/wgl_functions.h"
#include "panel/gl/gl_functions.h"

bool WglHasExtension(HDC dc, const char* name) {
    const char* list = nullptr;
    if (const auto arb = WglFunction<PFNWGLGETEXTENSIONSSTRINGARBPROC>("wglGetExtensionsStringARB")) list = arb(dc);
    else if (const auto ext = WglFunction<PFNWGLGETEXTENSIONSSTRINGEXTPROC>("wglGetExtensionsStringEXT")) list = ext();
    return ListHasName(list, name);
}
