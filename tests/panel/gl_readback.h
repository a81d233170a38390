// What the real driver says about the current context and the panel's format, read directly, so
// tests compare the panel's report with the system rather than with itself.
#pragma once
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>
#include <string>
#include "rtl/ustring.h"

namespace panel_test {

GLint GlInteger(GLenum name);
// An attribute of the format set on `dc`, through the driver's wglGetPixelFormatAttribivARB (a
// context must be current); -1 when it cannot say.
int FormatAttribute(HDC dc, int name);
bool Contains(const String& text, const std::string& part);

} // namespace panel_test
