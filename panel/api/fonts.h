/// @file
/// Holders for the display lists of outline (3D) and bitmap (2D) text of one rendering context.
/// The host draws character code c with list ListBase + (c - FirstGlyph), e.g. through
/// glListBase(ListBase - FirstGlyph) and glCallLists over the string's bytes.
#pragma once
#include <cstdint>
#include <windows.h>
#include <GL/gl.h>

/// The outline font lists (wglUseFontOutlinesA) of TOpenGLWrelPanel::Font3D(). A holder frees its
/// lists in the context current on the thread, which must be the one they were built in: it
/// makes nothing current itself.
class OpenGLWrelFont3D {
public:
    OpenGLWrelFont3D() = default;
    /// Deletes the lists in the current context and the glyph metrics.
    ~OpenGLWrelFont3D();
    OpenGLWrelFont3D(const OpenGLWrelFont3D&) = delete;
    OpenGLWrelFont3D& operator=(const OpenGLWrelFont3D&) = delete;

    std::int32_t FirstGlyph; ///< The character code of the first list.
    std::int32_t NumGlyphs;  ///< Lists, one per character code.
    GLuint ListBase;         ///< The first list's name.
    float Extrusion;         ///< The depth of the glyphs along the negative z axis.
    /// NumGlyphs records, entry i for character code FirstGlyph + i; owned.
    GLYPHMETRICSFLOAT* GlyphMetrics = nullptr;
};

/// The bitmap font lists (wglUseFontBitmapsA) of TOpenGLWrelPanel::Font2D(), freed as
/// OpenGLWrelFont3D's are.
class OpenGLWrelFont2D {
public:
    OpenGLWrelFont2D() = default;
    /// Deletes the lists in the current context.
    ~OpenGLWrelFont2D();
    OpenGLWrelFont2D(const OpenGLWrelFont2D&) = delete;
    OpenGLWrelFont2D& operator=(const OpenGLWrelFont2D&) = delete;

    std::int32_t FirstGlyph; ///< The character code of the first list.
    std::int32_t NumGlyphs;  ///< Lists, one per character code.
    GLuint ListBase;         ///< The first list's name.
};
