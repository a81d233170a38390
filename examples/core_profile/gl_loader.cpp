/*
 * Passes the caller's std::function through glad's untyped user pointer and folds the version glad
 * returns into two digits, 4.5 becoming 45.
 */
#include "gl_loader.h"
#include <glad/gl.h>

namespace {

GLADapiproc Find(void* lookUp, const char* name) {
    return (*static_cast<const std::function<TOpenGLProc(const char*)>*>(lookUp))(name);
}

} // namespace

int LoadGl(const std::function<TOpenGLProc(const char*)>& getProcAddress) {
    const int version = gladLoadGLUserPtr(&Find, const_cast<std::function<TOpenGLProc(const char*)>*>(&getProcAddress));
    return GLAD_VERSION_MAJOR(version) * 10 + GLAD_VERSION_MINOR(version);
}
