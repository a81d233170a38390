// OpenGL 4.5 core functions for the example, through glad 2 (generated at build time) and the
// panel's GetProcAddress.
#pragma once
#include <functional>
#include "panel/api/gl_function.h"

// Loads every function of OpenGL 4.5 core for the current context; the version found (45 for
// 4.5), or 0 when the context has not that much.
int LoadGl(const std::function<TOpenGLProc(const char*)>& getProcAddress);
