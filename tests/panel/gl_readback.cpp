/*
 * Asks the driver directly, presetting each value to -1 so that a failed query cannot pass for a
 * real 0.
 */
#include "gl_readback.h"

namespace panel_test {

GLint GlInteger(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

int FormatAttribute(HDC dc, int name) {
    const auto get = reinterpret_cast<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetPixelFormatAttribivARB")));
    int value = -1;
    // Plane 0 is the main plane, and one attribute is asked.
    if (!get || !get(dc, GetPixelFormat(dc), 0, 1, &name, &value)) return -1;
    return value;
}

bool Contains(const String& text, const std::string& part) { return text.ToUtf8().find(part) != std::string::npos; }

} // namespace panel_test
