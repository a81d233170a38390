// The WGL extension functions a creation may use (and glGetStringi, for the GL extension checks), in
// one table: each is found through wglGetProcAddress the first time it is asked for, while a context
// of the driver is current, and kept for the life of that context's table. Null where the driver
// does not offer it.
#pragma once
#include <array>
#include <cstddef>
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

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
