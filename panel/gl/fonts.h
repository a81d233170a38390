// Holders for the display lists of outline (3D) and bitmap (2D) text of one rendering context.
#pragma once

// They carry no lists, so deleting one frees nothing.
class OpenGLWrelFont3D {
public:
    OpenGLWrelFont3D() = default;
    OpenGLWrelFont3D(const OpenGLWrelFont3D&) = delete;
    OpenGLWrelFont3D& operator=(const OpenGLWrelFont3D&) = delete;
};

class OpenGLWrelFont2D {
public:
    OpenGLWrelFont2D() = default;
    OpenGLWrelFont2D(const OpenGLWrelFont2D&) = delete;
    OpenGLWrelFont2D& operator=(const OpenGLWrelFont2D&) = delete;
};
