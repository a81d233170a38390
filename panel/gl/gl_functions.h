// The current context's OpenGL entry points and extensions.
#pragma once
#include "panel/api/gl_function.h"

class TContextFunctions;

// The driver's function, or opengl32.dll's own for the OpenGL 1.1 ones that wglGetProcAddress
// does not hand out; null where neither has it.
TOpenGLProc GlFunction(const char* name);
// The core entry point `core`, else the one an extension gives as `extension`.
TOpenGLProc GlFunction(const char* core, const char* extension);
// Whether the current context lists the GL extension `name` (glGetStringi from OpenGL 3 on, taken
// from the context's table `wgl`, where core profiles have no GL_EXTENSIONS string).
bool GlHasExtension(TContextFunctions& wgl, const char* name);
// Whether the space-separated `list` holds `name` as a whole entry.
bool ListHasName(const char* list, const char* name);
