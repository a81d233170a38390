#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
template <class Build> void WithFontSelected(HDC dc, TFont& font, Build&& build) {
    LOGFONTA description = {};
    GetObjectA(font.Handle(), sizeof description, &description);
    const HFONT own = CreateFontIndirectA(&description);
    SelectObject(dc, own);
    build();
    DeleteObject(own);
}

// The character codes a font's lists can cover.
constexpr std::int64_t kCharacterCodes = 65536;

// The report for a glyph range that reaches outside the character codes, or none. An empty range
// fits anywhere: it reserves no lists.
std::optional<String> GlyphRangeFault(const char* font, int first, int count) {
    const std::int64_t last = std::int64_t{first} + count - 1;
    if (count <= 0 || (first >= 0 && last < kCharacterCodes)) return std::nullopt;
    const std::string text = std::string(font) + "_FirstGylph = " + std::to_string(first) + ", " + font +
                             "_NumGylph = " + std::to_string(count) + ": character codes " + std::to_string(first) +
                             ".." + std::to_string(last) + " lie outside 0.." + std::to_string(kCharacterCodes - 1);
    return String(text);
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
        wglUseFontOutlinesA(FDC, firstGlyph, numGlyphs, base, maxDeviation, extrusion, format, holder->GlyphMetrics);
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
// field null. A range outside the character codes would reserve and build lists for minutes.
void TOpenGLWrelPanel::BuildFont3D() {
    FFont3D.reset();
    if (const auto fault = GlyphRangeFault("Font3D", FFont3DFirstGlyph, FFont3DNumGlyphs)) {
        DoError(*fault);
        return;
    }
    FFont3D = CreateFont3D(FFont3DType.get(), FFont3DFirstGlyph, FFont3DNumGlyphs, FFont3DMaxDeviation,
                           FFont3DExtrusion, FFont3DWglFormat);
}

void TOpenGLWrelPanel::BuildFont2D() {
    FFont2D.reset();
    if (const auto fault = GlyphRangeFault("Font2D", FFont2DFirstGlyph, FFont2DNumGlyphs)) {
        DoError(*fault);
        return;
    }
    FFont2D = CreateFont2D(FFont2DType.get(), FFont2DFirstGlyph, FFont2DNumGlyphs);
}
