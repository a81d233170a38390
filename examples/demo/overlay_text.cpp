/*
 * Draws single lines of text at pixel positions, one display list per character. Prepare measures
 * the font through GDI and tries out the space list; DrawText relies on those results, so Prepare
 * runs first, with the lists' context current. Begin sets the projection in which DrawText's
 * raster positions are window pixels.
 */
#include "overlay_text.h"

namespace {

// The list's offset for a character, or -1 when the lists do not hold it.
int ListOf(const OpenGLWrelFont2D& lists, char c) {
    // Without the cast, characters above 127 would give negative offsets where char is signed.
    const int index = static_cast<unsigned char>(c) - lists.FirstGlyph;
    return index >= 0 && index < lists.NumGlyphs ? index : -1;
}

} // namespace

void TOverlayText::Prepare(const OpenGLWrelFont2D& lists, TFont& font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font.Handle());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SIZE space{};
    GetTextExtentPoint32A(dc, " ", 1, &space);
    SelectObject(dc, previous);
    DeleteDC(dc);
    FLineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    FAscent = metrics.tmAscent;
    FSpaceWidth = space.cx;

    // Whether the space list moves the raster position, tried at the centre of the viewport.
    FSpaceNeedsAdvance = false;
    const int spaceList = ListOf(lists, ' ');
    if (spaceList < 0) return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    GLfloat before[4], after[4];
    glRasterPos2f(0, 0);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
    glCallList(lists.ListBase + static_cast<GLuint>(spaceList));
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    // An unchanged x means the list drew the space without advancing.
    FSpaceNeedsAdvance = after[0] == before[0];
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void TOverlayText::Begin(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void TOverlayText::DrawText(const OpenGLWrelFont2D& lists, int left, int top, int height, const char* text) const {
    // The raster position is the baseline, counted from the bottom: height 600, top 10 and ascent
    // 13 give y = 577.
    glRasterPos2i(left, height - top - FAscent);
    for (const char* c = text; *c; ++c) {
        const int list = ListOf(lists, *c);
        // An empty bitmap draws nothing but still moves the raster position.
        if (*c == ' ' && FSpaceNeedsAdvance) glBitmap(0, 0, 0, 0, static_cast<GLfloat>(FSpaceWidth), 0, nullptr);
        else if (list >= 0) glCallList(lists.ListBase + static_cast<GLuint>(list));
    }
}
