/*
 * Measures and draws text with a font's display lists. Both functions pick characters through
 * MetricsOf, so the width used for centring is that of the glyphs drawn.
 */
#include "outline_text.h"
#include <algorithm>
#include <string>

namespace {

const GLYPHMETRICSFLOAT* MetricsOf(const OpenGLWrelFont3D& font, char c) {
    // Without the unsigned cast, characters above 127 could turn negative and miss their glyphs.
    const int index = static_cast<unsigned char>(c) - font.FirstGlyph;
    return index >= 0 && index < font.NumGlyphs ? &font.GlyphMetrics[index] : nullptr;
}

} // namespace

float OutlineTextWidth(const OpenGLWrelFont3D& font, const char* text) {
    float width = 0;
    for (const char* c = text; *c; ++c)
        if (const GLYPHMETRICSFLOAT* metrics = MetricsOf(font, *c)) width += metrics->gmfCellIncX;
    return width;
}

void DrawCentredOutlineText(const OpenGLWrelFont3D& font, const char* text) {
    std::string drawable;
    float top = 0;
    for (const char* c = text; *c; ++c)
        if (const GLYPHMETRICSFLOAT* metrics = MetricsOf(font, *c)) {
            drawable += *c;
            top = std::max(top, metrics->gmfptGlyphOrigin.y);
        }
    glPushMatrix();
    glTranslatef(-OutlineTextWidth(font, text) / 2, -top / 2, font.Extrusion / 2);
    // Lets a character's code select its list directly: with FirstGlyph 32, 'A' (65) calls
    // ListBase + 33.
    glListBase(font.ListBase - static_cast<GLuint>(font.FirstGlyph));
    glCallLists(static_cast<GLsizei>(drawable.size()), GL_UNSIGNED_BYTE, drawable.data());
    glPopMatrix();
}
