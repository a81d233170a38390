// OpenGL 4.5 core functions for the example, through glad 2 (generated at build time) and the
// panel's GetProcAddress.
#pragma once
#include <functional>
#include "panel/api/gl_function.h"

// Loads every function of OpenGL 4.5 core for the current context; the context's version (45 for
// 4.5, 33 for 3.3: only those functions of a lower one are there), or 0 when it tells none.
int LoadGl(const std::function<TOpenGLProc(const char*)>& getProcAddress);
