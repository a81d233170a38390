#include "panel/Topenglwrelpanel.h"

// No text lists are built: FFont3D and FFont2D stay null.
void TOpenGLWrelPanel::BuildFont3D() {}

void TOpenGLWrelPanel::BuildFont2D() {}
