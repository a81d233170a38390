#include <memory>
#include "panel/Topenglwrelpanel.h"

OpenGLWrelFont3D::~OpenGLWrelFont3D() {
    delete[] GlyphMetrics;
    glDeleteLists(ListBase, NumGlyphs);
}

OpenGLWrelFont2D::~OpenGLWrelFont2D() { glDeleteLists(ListBase, NumGlyphs); }

namespace {

// Runs `build` with a font object of its own, made from the font's description, selected into
// `dc`. The font it replaces is not put back; the new one is deleted while still selected. The
// font calls' results are not tested: a failure leaves the lists empty.
template <class Build>
void WithFontSelected(HDC dc, TFont& font, Build&& build) {
    LOGFONTA description = {};
    GetObjectA(font.Handle(), sizeof description, &description);
    const HFONT own = CreateFontIndirectA(&description);
    SelectObject(dc, own);
    build();
    DeleteObject(own);
}

} // namespace

std::unique_ptr<OpenGLWrelFont3D> TOpenGLWrelPanel::CreateFont3D(TFont* font, int firstGlyph, int numGlyphs,
                                                                 float maxDeviation, float extrusion, int format) {
    if (!font) return nullptr;
    const GLuint base = glGenLists(numGlyphs);
    if (base == 0) return nullptr;
    // Should either allocation raise, the reserved lists go with the context.
    std::unique_ptr<GLYPHMETRICSFLOAT[]> metrics(new GLYPHMETRICSFLOAT[numGlyphs]);
    auto holder = std::make_unique<OpenGLWrelFont3D>();
    holder->FirstGlyph = firstGlyph;
    holder->NumGlyphs = numGlyphs;
    holder->ListBase = base;
    holder->Extrusion = extrusion;
    holder->GlyphMetrics = metrics.release();
    WithFontSelected(FDC, *font, [&] {
        wglUseFontOutlinesA(FDC, firstGlyph, numGlyphs, base, maxDeviation, extrusion, format,
                            holder->GlyphMetrics);
    });
    return holder;
}

std::unique_ptr<OpenGLWrelFont2D> TOpenGLWrelPanel::CreateFont2D(TFont* font, int firstGlyph, int numGlyphs) {
    if (!font) return nullptr;
    const GLuint base = glGenLists(numGlyphs);
    if (base == 0) return nullptr;
    auto holder = std::make_unique<OpenGLWrelFont2D>();
    holder->FirstGlyph = firstGlyph;
    holder->NumGlyphs = numGlyphs;
    holder->ListBase = base;
    WithFontSelected(FDC, *font, [&] { wglUseFontBitmapsA(FDC, firstGlyph, numGlyphs, base); });
    return holder;
}

// The old holder's lists go before the new ones are reserved; a raise while building leaves the
// field null.
void TOpenGLWrelPanel::BuildFont3D() {
    FFont3D.reset();
    FFont3D = CreateFont3D(FFont3DType.get(), FFont3DFirstGlyph, FFont3DNumGlyphs, FFont3DMaxDeviation,
                           FFont3DExtrusion, FFont3DWglFormat);
}

void TOpenGLWrelPanel::BuildFont2D() {
    FFont2D.reset();
    FFont2D = CreateFont2D(FFont2DType.get(), FFont2DFirstGlyph, FFont2DNumGlyphs);
}
