// The example's scene in OpenGL 4.5 core: a textured, lit cube turning under a light, and in the
// bottom left corner a flat triangle of a known colour. All objects belong to one context: after
// a lost context the host drops them (Forget) and makes them again (Make).
#pragma once
#include <cstdint>

// The flat triangle: its corners in normalised device coordinates and its colour in linear light
// (the sRGB framebuffer stores it encoded: 0.5 becomes 188).
struct TMarker {
    static constexpr float Corners[3][2] = {{-0.92f, -0.9f}, {-0.52f, -0.9f}, {-0.72f, -0.4f}};
    static constexpr float Linear[3] = {0.5f, 0.25f, 0.0f};
};

class TCoreScene {
public:
    // Compiles the shaders and makes the buffers, the vertex array and the texture; with the
    // context current and its functions loaded. An std::runtime_error names what failed.
    void Make();
    // The draw framebuffer's samples per pixel.
    static int Samples();
    // Deletes what Make made, in the current context.
    void Release();
    // The objects died with a lost context: their names mean nothing any more.
    void Forget();
    // Draws one frame at `seconds` of the animation over a viewport of that size.
    void Draw(double seconds, int width, int height);

private:
    std::uint32_t FLitProgram = 0, FFlatProgram = 0;
    std::uint32_t FVertexArray = 0, FVertices = 0, FIndices = 0, FUniforms = 0, FTexture = 0;
    std::uint32_t FMarkerArray = 0, FMarkerVertices = 0;
    int FIndexCount = 0;
};
