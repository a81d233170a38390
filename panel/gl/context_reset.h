// Watching a robust context for a reset (GL_ARB_robustness, lost context on reset).
#pragma once
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>

struct TContextReset {
    // The current context's status query, while the context asked for reset notification.
    PFNGLGETGRAPHICSRESETSTATUSPROC Status = nullptr;
    // Resets met over the panel's life.
    int Resets = 0;

    // "guilty context reset: this context caused it" for GL_GUILTY_CONTEXT_RESET and the like.
    static const char* StatusText(GLenum status);
};
