// What the panel knows of each flag of a context request, in one table: the request's field, how
// wglCreateContextAttribsARB is told it, the WGL extension that must be listed for it, how the
// context reads it back, and its words in the report. A flag is one row.
#pragma once
#include <span>
#include <windows.h>
#include <GL/gl.h>
#include "panel/api/context_request.h"

struct TContextFlag {
    bool TOpenGLContextRequest::*Field;
    // The word of the report's context texts ("debug"); a row sharing its field with the row
    // above adds its word to the obtained text only.
    const char* Name;
    // A WGL_CONTEXT_FLAGS_ARB bit, or 0; else an attribute with its value.
    int WglBit;
    int Attribute, Value;
    // The WGL extension the driver lists for it, or null where WGL_ARB_create_context's own will do.
    const char* Extension;
    // Read back: the GL_CONTEXT_FLAGS bit, or else `Query` answering `Expected`.
    int GlBit;
    GLenum Query;
    int Expected;
    // The step's words for it when asked and not read back: "<Subject> asked: <Missing>".
    const char* Subject;
    const char* Missing;
};

extern const std::span<const TContextFlag> kContextFlags;
