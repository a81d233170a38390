// Holders for the display lists of outline (3D) and bitmap (2D) text of one rendering context.
// The host draws character code c with list ListBase + (c - FirstGlyph), e.g. through
// glListBase(ListBase - FirstGlyph) and glCallLists over the string's bytes.
#pragma once
#include <cstdint>
#include <windows.h>
#include <GL/gl.h>

// A holder frees its lists in the context current on the thread, which must be the one they were
// built in: it makes nothing current itself.
class OpenGLWrelFont3D {
public:
    OpenGLWrelFont3D() = default;
    ~OpenGLWrelFont3D();
    OpenGLWrelFont3D(const OpenGLWrelFont3D&) = delete;
    OpenGLWrelFont3D& operator=(const OpenGLWrelFont3D&) = delete;

    std::int32_t FirstGlyph;
    std::int32_t NumGlyphs;
    GLuint ListBase;
    // The depth of the glyphs along the negative z axis.
    float Extrusion;
    // NumGlyphs records, entry i for character code FirstGlyph + i; owned.
    GLYPHMETRICSFLOAT* GlyphMetrics = nullptr;
};

class OpenGLWrelFont2D {
public:
    OpenGLWrelFont2D() = default;
    ~OpenGLWrelFont2D();
    OpenGLWrelFont2D(const OpenGLWrelFont2D&) = delete;
    OpenGLWrelFont2D& operator=(const OpenGLWrelFont2D&) = delete;

    std::int32_t FirstGlyph;
    std::int32_t NumGlyphs;
    GLuint ListBase;
};
