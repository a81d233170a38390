// The current context's OpenGL entry points.
#pragma once
#include "panel/api/gl_function.h"

// The driver's function, or opengl32.dll's own for the OpenGL 1.1 ones that wglGetProcAddress
// does not hand out; null where neither has it.
TOpenGLProc GlFunction(const char* name);
// The core entry point `core`, else the one an extension gives as `extension`.
TOpenGLProc GlFunction(const char* core, const char* extension);
