// Text drawn with the panel's outline (3D) font lists.
#pragma once
#include "panel/api/fonts.h"

// The text's advance along x, from the glyph metrics, in the lists' units (the font's em).
// Characters outside the lists' range add nothing.
float OutlineTextWidth(const OpenGLWrelFont3D& font, const char* text);

// Draws the text centred on the origin: horizontally by its advance, vertically by the height of
// its tallest glyph, and in depth by the extrusion. Characters outside the range are left out.
void DrawCentredOutlineText(const OpenGLWrelFont3D& font, const char* text);
