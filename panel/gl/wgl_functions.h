// The driver's WGL extension functions, found through wglGetProcAddress while a context is current.
#pragma once
#include <windows.h>
#include <GL/gl.h>
#include <GL/wglext.h>

// Null when the current context's driver does not offer the function.
template <class Function> Function WglFunction(const char* name) {
    // Through void(*)(), which converts to every function pointer without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

// Whether the driver lists `name` among its WGL extensions for `dc`.
bool WglHasExtension(HDC dc, const char* name);
