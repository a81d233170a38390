// Lines of text over the frame, drawn with the panel's bitmap (2D) font lists.
#pragma once
#include "panel/api/fonts.h"
#include "vcl/graphics.h"

class TOverlayText {
public:
    // Measures the font the lists were built from, in the context they belong to (current).
    // Some WGL implementations (Wine's) build the space glyph without an advance: then spaces are
    // advanced by hand by the font's own space width.
    void Prepare(const OpenGLWrelFont2D& lists, TFont& font);

    // A projection in window pixels over a viewport of that size, with depth, lighting and
    // texturing off: what DrawText needs.
    static void Begin(int width, int height);
    // Draws the text with the top of its line box `top` pixels below the top edge of a viewport of
    // height `height`, with the lists Prepare measured. Characters outside their range are left out.
    void DrawText(const OpenGLWrelFont2D& lists, int left, int top, int height, const char* text) const;

    int LineHeight() const { return FLineHeight; }

private:
    int FLineHeight = 0, FAscent = 0, FSpaceWidth = 0;
    bool FSpaceNeedsAdvance = false;
};
