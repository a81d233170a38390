/*
 * Draws a turning, textured and lit cube with a flat marker triangle over it. Make builds the
 * programs, immutable buffers, vertex arrays and texture once; Draw then rewrites the uniform
 * block and issues two draw calls. Both act on the current context and need its 4.5 functions
 * loaded beforehand. Release deletes the objects while their context is current, whereas Forget
 * drops the names after that context has gone.
 */
#include "scene.h"
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>
#include <glad/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// The uniform block both stages read, in std140 layout.
struct TFrameUniforms {
    // Two 64-byte matrices and two 16-byte vectors fall at the same offsets here and in std140, so
    // Draw can copy all 160 bytes at once. A vec3 member would be aligned to 16 bytes in the block
    // but not here.
    glm::mat4 Model;
    glm::mat4 ViewProjection;
    glm::vec4 LightDirection; // towards the light, in world space
    glm::vec4 Eye;
};
// Must equal the binding written out in WREL_FRAME_BLOCK, which does not take it from here.
constexpr GLuint kFrameBinding = 0;

// The block both lit stages read, laid out as TFrameUniforms.
#define WREL_FRAME_BLOCK                                                                                               \
    "layout(std140, binding = 0) uniform Frame {\n"                                                                    \
    "    mat4 Model;\n"                                                                                                \
    "    mat4 ViewProjection;\n"                                                                                       \
    "    vec4 LightDirection;\n"                                                                                       \
    "    vec4 Eye;\n"                                                                                                  \
    "};\n"

// The normal goes through mat3(Model) without an inverse transpose, which is right while Model
// only rotates, as in Draw; a non-uniform scale would skew it.
const char kLitVertex[] = "#version 450 core\n" WREL_FRAME_BLOCK R"(layout(location = 0) in vec3 Position;
layout(location = 1) in vec3 Normal;
layout(location = 2) in vec2 TexCoord;
out vec3 WorldPosition;
out vec3 WorldNormal;
out vec2 UV;
void main() {
    vec4 world = Model * vec4(Position, 1.0);
    WorldPosition = world.xyz;
    WorldNormal = mat3(Model) * Normal;
    UV = TexCoord;
    gl_Position = ViewProjection * world;
}
)";

// Blinn-Phong under one white light, in linear light: the framebuffer encodes to sRGB.
const char kLitFragment[] = "#version 450 core\n" WREL_FRAME_BLOCK R"(layout(binding = 0) uniform sampler2D Albedo;
in vec3 WorldPosition;
in vec3 WorldNormal;
in vec2 UV;
out vec4 Colour;
void main() {
    vec3 n = normalize(WorldNormal);
    vec3 l = normalize(LightDirection.xyz);
    vec3 h = normalize(l + normalize(Eye.xyz - WorldPosition));
    vec3 albedo = texture(Albedo, UV).rgb;
    vec3 lit = albedo * (0.12 + 0.88 * max(dot(n, l), 0.0)) + vec3(0.35) * pow(max(dot(n, h), 0.0), 48.0);
    Colour = vec4(lit, 1.0);
}
)";

const char kFlatVertex[] = R"(#version 450 core
layout(location = 0) in vec2 Position;
void main() { gl_Position = vec4(Position, 0.0, 1.0); }
)";

const char kFlatFragment[] = R"(#version 450 core
layout(location = 0) uniform vec3 Linear;
out vec4 Colour;
void main() { Colour = vec4(Linear, 1.0); }
)";

// Returns a shader the caller must delete, or throws with the first 1023 characters of the
// driver's log after deleting it.
GLuint CompileStage(GLenum stage, const char* source, const char* what) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(what) + " does not compile: " + log);
}

GLuint LinkProgram(const char* vertex, const char* fragment, const char* what) {
    const GLuint stages[] = {CompileStage(GL_VERTEX_SHADER, vertex, what),
                             CompileStage(GL_FRAGMENT_SHADER, fragment, what)};
    const GLuint program = glCreateProgram();
    for (const GLuint s : stages) glAttachShader(program, s);
    glLinkProgram(program);
    // The program keeps what it linked.
    for (const GLuint s : stages) glDeleteShader(s);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string(what) + " does not link: " + log);
}

// Eight packed floats, 32 bytes: position at 0, normal at 12, texture coordinates at 24. Make
// takes stride and offsets from here but spells out the component counts itself.
struct TVertex {
    float Position[3], Normal[3], UV[2];
};

// A unit cube, four vertices per face so that each face has its own normal and texture square.
void CubeMesh(std::vector<TVertex>& vertices, std::vector<GLushort>& indices) {
    // In each row the first edge crossed with the second gives the normal, so corners run
    // counter-clockwise seen from outside. Draw culls back faces: swapping the two edges would
    // make that face vanish.
    const float faces[6][3][3] = {
        // normal, then the face's two edge directions
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const auto base = static_cast<GLushort>(vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            const float u = (corner == 1 || corner == 2) ? 1.0f : 0.0f, v = corner >= 2 ? 1.0f : 0.0f;
            TVertex vertex{};
            for (int i = 0; i < 3; ++i) {
                // Maps 0..1 to -1..1 along both edges, so the cube reaches from -1 to 1 on each
                // axis. First face, corner 1 (u = 1, v = 0): (1, 0, 0) + (0, 0, -1) - (0, 1, 0) =
                // (1, -1, -1).
                vertex.Position[i] = f[0][i] + (2 * u - 1) * f[1][i] + (2 * v - 1) * f[2][i];
                vertex.Normal[i] = f[0][i];
            }
            vertex.UV[0] = u;
            vertex.UV[1] = v;
            vertices.push_back(vertex);
        }
        for (const int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(base + i));
    }
}

// An 8 x 8 board of warm and cool squares with a thin light border, in sRGB-encoded texels.
std::vector<std::uint8_t> BoardTexels(int size) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(size) * size * 4);
    // 32 texels for a size of 256; size must be at least 8, or this is 0 and the remainders below
    // divide by zero.
    const int square = size / 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* t = &texels[(static_cast<std::size_t>(y) * size + x) * 4];
            const bool border = x % square == 0 || y % square == 0;
            // Texel (40, 10) lies in square (1, 0): the sum is odd, so it is cool.
            const bool warm = ((x / square) + (y / square)) % 2 == 0;
            const std::uint8_t colour[3] = {static_cast<std::uint8_t>(border ? 235
                                                                      : warm ? 230
                                                                             : 40),
                                            static_cast<std::uint8_t>(border ? 235
                                                                      : warm ? 140
                                                                             : 120),
                                            static_cast<std::uint8_t>(border ? 235
                                                                      : warm ? 40
                                                                             : 210)};
            t[0] = colour[0];
            t[1] = colour[1];
            t[2] = colour[2];
            t[3] = 255;
        }
    return texels;
}

} // namespace

// Asks the framebuffer itself, so this is what was obtained, not what was requested; 0 means no
// multisampling.
int TCoreScene::Samples() {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

// Overwrites the members without deleting what they named, so an earlier scene has to be released
// or forgotten first. A failed compile or link throws out of here before this scene has any
// buffer.
void TCoreScene::Make() {
    // A group the driver announces through its debug output, and tools such as RenderDoc show.
    glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 1, -1, "making the scene");
    FLitProgram = LinkProgram(kLitVertex, kLitFragment, "the lit program");
    FFlatProgram = LinkProgram(kFlatVertex, kFlatFragment, "the flat program");

    std::vector<TVertex> vertices;
    std::vector<GLushort> indices;
    CubeMesh(vertices, indices);
    FIndexCount = static_cast<int>(indices.size());
    glCreateBuffers(1, &FVertices);
    glNamedBufferStorage(FVertices, static_cast<GLsizeiptr>(vertices.size() * sizeof(TVertex)), vertices.data(), 0);
    glCreateBuffers(1, &FIndices);
    glNamedBufferStorage(FIndices, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(), 0);
    glCreateVertexArrays(1, &FVertexArray);
    glVertexArrayVertexBuffer(FVertexArray, 0, FVertices, 0, sizeof(TVertex));
    glVertexArrayElementBuffer(FVertexArray, FIndices);
    // Locations repeat those in kLitVertex; offsets count from the start of a vertex in binding 0.
    const struct {
        GLuint location;
        GLint size;
        GLuint offset;
    } attributes[] = {
        {0, 3, offsetof(TVertex, Position)}, {1, 3, offsetof(TVertex, Normal)}, {2, 2, offsetof(TVertex, UV)}};
    for (const auto& a : attributes) {
        glEnableVertexArrayAttrib(FVertexArray, a.location);
        glVertexArrayAttribFormat(FVertexArray, a.location, a.size, GL_FLOAT, GL_FALSE, a.offset);
        glVertexArrayAttribBinding(FVertexArray, a.location, 0);
    }

    glCreateBuffers(1, &FUniforms);
    // The dynamic flag is what lets Draw rewrite the block with glNamedBufferSubData.
    glNamedBufferStorage(FUniforms, sizeof(TFrameUniforms), nullptr, GL_DYNAMIC_STORAGE_BIT);

    // sRGB texels: sampling gives linear values, which the lighting needs.
    const int size = 256;
    const std::vector<std::uint8_t> texels = BoardTexels(size);
    glCreateTextures(GL_TEXTURE_2D, 1, &FTexture);
    // Nine levels are the full chain for 256 texels, halving from 256 down to 1; another size
    // needs another count.
    glTextureStorage2D(FTexture, 9, GL_SRGB8_ALPHA8, size, size);
    glTextureSubImage2D(FTexture, 0, 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateTextureMipmap(FTexture);
    glTextureParameteri(FTexture, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTextureParameteri(FTexture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    glCreateBuffers(1, &FMarkerVertices);
    glNamedBufferStorage(FMarkerVertices, sizeof TMarker::Corners, TMarker::Corners, 0);
    glCreateVertexArrays(1, &FMarkerArray);
    glVertexArrayVertexBuffer(FMarkerArray, 0, FMarkerVertices, 0, 2 * sizeof(float));
    glEnableVertexArrayAttrib(FMarkerArray, 0);
    glVertexArrayAttribFormat(FMarkerArray, 0, 2, GL_FLOAT, GL_FALSE, 0);
    glVertexArrayAttribBinding(FMarkerArray, 0, 0);
    glPopDebugGroup();
}

// The context the scene was made in must be current. Names of 0 are ignored by the delete calls.
void TCoreScene::Release() {
    const GLuint arrays[] = {FVertexArray, FMarkerArray};
    glDeleteVertexArrays(2, arrays);
    const GLuint buffers[] = {FVertices, FIndices, FUniforms, FMarkerVertices};
    glDeleteBuffers(4, buffers);
    glDeleteTextures(1, &FTexture);
    glDeleteProgram(FLitProgram);
    glDeleteProgram(FFlatProgram);
    Forget();
}

// Deletes nothing: a new context may hand out the same numbers again, and deleting old names there
// would destroy new objects.
void TCoreScene::Forget() { *this = TCoreScene{}; }

void TCoreScene::Draw(double seconds, int width, int height) {
    glViewport(0, 0, width, height);
    // Encoded on the way into the framebuffer: the shaders work in linear light.
    glEnable(GL_FRAMEBUFFER_SRGB);
    // Set again for each frame, because the marker pass below turns it off.
    glEnable(GL_DEPTH_TEST);
    // Stays on for the marker too, so its corners have to run counter-clockwise.
    glEnable(GL_CULL_FACE);
    // Linear values as well: the clear is encoded to sRGB like the shaders' output.
    glClearColor(0.010f, 0.016f, 0.035f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::vec3 eye(0.0f, 1.6f, 4.6f);
    TFrameUniforms frame;
    // The rightmost factor acts first: the cube is tilted 0.45 radians about x, then turned about
    // y, by 0.6 at 0 seconds and 1.3 at 1 second.
    frame.Model =
        glm::rotate(glm::rotate(glm::mat4(1.0f), static_cast<float>(seconds) * 0.7f + 0.6f, glm::vec3(0, 1, 0)), 0.45f,
                    glm::vec3(1, 0, 0));
    frame.ViewProjection = glm::perspective(glm::radians(45.0f), aspect, 0.1f, 50.0f) *
                           glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    frame.LightDirection = glm::vec4(glm::normalize(glm::vec3(0.6f, 1.0f, 0.8f)), 0.0f);
    frame.Eye = glm::vec4(eye, 1.0f);
    glNamedBufferSubData(FUniforms, 0, sizeof frame, &frame);

    glUseProgram(FLitProgram);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, FUniforms);
    // Unit 0 is Albedo's binding; texture units and uniform blocks are numbered separately, so it
    // does not clash with kFrameBinding.
    glBindTextureUnit(0, FTexture);
    glBindVertexArray(FVertexArray);
    glDrawElements(GL_TRIANGLES, FIndexCount, GL_UNSIGNED_SHORT, nullptr);

    // Without the depth test the marker covers the cube whatever its depth, so it must come
    // second.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(FFlatProgram);
    glUniform3fv(0, 1, TMarker::Linear);
    glBindVertexArray(FMarkerArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}
