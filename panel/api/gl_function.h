// An OpenGL entry point as the panel hands it out: cast it to the function's own type
// (PFNGLCREATEBUFFERSPROC and the like from <GL/glcorearb.h>) before calling it.
#pragma once

/// An entry point of the current context's driver, or of opengl32.dll for OpenGL 1.1.
using TOpenGLProc = void (*)();
