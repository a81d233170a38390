// The driver functions of a context: the WGL extension functions a creation may use and glGetStringi,
// in one table (each is found the first time it is asked for, while a context of the driver is
// current, and kept for the life of that context's table; null where the driver does not offer it),
// and the matching of the driver's extension lists.
#pragma once
#include <array>
#include <cstddef>
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

// The driver's function `name` for the current context; null where it has none, and where it
// answers with one of the small numbers some drivers give for a name they lack.
PROC DriverFunction(const char* name);

class TContextFunctions {
public:
    PFNWGLCHOOSEPIXELFORMATARBPROC ChoosePixelFormat() {
        return Find<PFNWGLCHOOSEPIXELFORMATARBPROC>(kChoosePixelFormat);
    }
    PFNWGLGETPIXELFORMATATTRIBIVARBPROC GetPixelFormatAttribiv() {
        return Find<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>(kGetPixelFormatAttribiv);
    }
    PFNWGLCREATECONTEXTATTRIBSARBPROC CreateContextAttribs() {
        return Find<PFNWGLCREATECONTEXTATTRIBSARBPROC>(kCreateContextAttribs);
    }
    PFNWGLSWAPINTERVALEXTPROC SwapInterval() { return Find<PFNWGLSWAPINTERVALEXTPROC>(kSwapInterval); }
    PFNWGLGETSWAPINTERVALEXTPROC GetSwapInterval() { return Find<PFNWGLGETSWAPINTERVALEXTPROC>(kGetSwapInterval); }
    // OpenGL's own, for its extensions one by one (from 3.0 on).
    PFNGLGETSTRINGIPROC GetStringi() { return Find<PFNGLGETSTRINGIPROC>(kGetStringi); }
    // Whether the driver lists the WGL extension `name` for `dc` (whole names only).
    bool HasExtension(HDC dc, const char* name);
    // Forgets every function found: a new context asks again.
    void Clear() { *this = TContextFunctions(); }

private:
    enum TEntry : std::size_t {
        kChoosePixelFormat,
        kGetPixelFormatAttribiv,
        kCreateContextAttribs,
        kSwapInterval,
        kGetSwapInterval,
        kExtensionsStringARB,
        kExtensionsStringEXT,
        kGetStringi,
        kEntryCount
    };
    static const char* const kNames[kEntryCount];

    PROC Lookup(TEntry entry);
    template <class Function> Function Find(TEntry entry) {
        // Through void(*)(), which converts to every function pointer without a warning.
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(Lookup(entry)));
    }

    std::array<PROC, kEntryCount> FFound{};
    std::array<bool, kEntryCount> FLooked{};
};

// Whether the current context lists the GL extension `name` (glGetStringi from OpenGL 3 on, taken
// from the context's table, where core profiles have no GL_EXTENSIONS string); whole names only.
bool GlHasExtension(TContextFunctions& functions, const char* name);
