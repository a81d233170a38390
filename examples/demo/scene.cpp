/*
 * Renders one frame with the fixed-function pipeline: clear, projection, lighting, the cube, then
 * the optional title. Orbit and Zoom only change the numbers in the view; DrawScene turns them
 * into transforms on its next call. SetPerspective has to come before SetLighting, because it
 * leaves the identity modelview matrix under which the light is placed.
 */
#include "scene.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <GL/gl.h>
#include "outline_text.h"

void TSceneView::Orbit(int dx, int dy) {
    Yaw += dx * 0.5f;
    // Stopping short of 90 degrees keeps the camera from tipping over the pole.
    Pitch = std::clamp(Pitch + dy * 0.5f, -89.0f, 89.0f);
}

// The factor is a power, so deltas combine: 240 scales by 0.81, and -120 undoes 120 unless the
// clamp cut in.
void TSceneView::Zoom(int wheelDelta) {
    // One notch of the wheel (120) moves a tenth of the way.
    Distance = std::clamp(Distance * std::pow(0.9f, wheelDelta / 120.0f), 3.0f, 30.0f);
}

namespace {

void SetPerspective(int width, int height) {
    // Half of a 45 degree vertical field of view: 0.5 * tan(22.5°) is about 0.207.
    const double nearPlane = 0.5, farPlane = 100, halfHeight = nearPlane * std::tan(22.5 * std::numbers::pi / 180);
    const double aspect = height > 0 ? static_cast<double>(width) / height : 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SetLighting() {
    // A light above, to the left and in front of the camera, in eye space.
    const GLfloat position[] = {-0.4f, 0.7f, 1.0f, 0.0f};
    const GLfloat ambient[] = {0.25f, 0.25f, 0.3f, 1}, diffuse[] = {0.9f, 0.9f, 0.85f, 1}, white[] = {1, 1, 1, 1};
    // The position is transformed by the current modelview matrix, and w = 0 makes the light
    // directional.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 48);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    // The title's glScalef would otherwise leave its normals at the wrong length and spoil the
    // shading.
    glEnable(GL_NORMALIZE);
}

void DrawCube(float half) {
    struct Face {
        GLfloat normal[3], colour[3];
        // Counter-clockwise seen from outside, or back-face culling would drop the face. Corner 5
        // (bits 0 and 2) is (half, -half, half).
        int corners[4];
    };
    // Corner i has x, y, z = +half where bit 0, 1, 2 of i is set.
    static const Face faces[] = {
        {{1, 0, 0}, {0.90f, 0.30f, 0.25f}, {1, 3, 7, 5}}, {{-1, 0, 0}, {0.25f, 0.75f, 0.35f}, {0, 4, 6, 2}},
        {{0, 1, 0}, {0.30f, 0.50f, 0.95f}, {2, 6, 7, 3}}, {{0, -1, 0}, {0.95f, 0.80f, 0.25f}, {0, 1, 5, 4}},
        {{0, 0, 1}, {0.85f, 0.40f, 0.85f}, {4, 5, 7, 6}}, {{0, 0, -1}, {0.30f, 0.80f, 0.85f}, {0, 2, 3, 1}},
    };
    glBegin(GL_QUADS);
    for (const Face& face : faces) {
        glNormal3fv(face.normal);
        glColor3fv(face.colour);
        for (int corner : face.corners)
            glVertex3f(corner & 1 ? half : -half, corner & 2 ? half : -half, corner & 4 ? half : -half);
    }
    glEnd();
}

} // namespace

void DrawScene(const TSceneView& view, int width, int height, const OpenGLWrelFont3D* titleFont, const char* title) {
    glClearColor(0.07f, 0.09f, 0.14f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Enabled on each call, since drawing the title turns culling off.
    glEnable(GL_CULL_FACE);
    SetPerspective(width, height);
    SetLighting();

    // 40 degrees a second, wrapped in double before narrowing to float: 10 seconds give 400, so
    // 40.
    const float spin = static_cast<float>(std::fmod(view.Seconds * 40, 360));
    glPushMatrix();
    // Vertices meet these in reverse: spin, yaw, pitch, then the move away from the camera.
    glTranslatef(0, 0.1f, -view.Distance);
    glRotatef(view.Pitch, 1, 0, 0);
    glRotatef(view.Yaw, 0, 1, 0);
    glRotatef(spin, 0.3f, 1, 0.2f);
    DrawCube(0.7f);
    glPopMatrix();

    if (titleFont) {
        // The title stays in front of the camera and sways, so its depth shows.
        glDisable(GL_CULL_FACE);
        glPushMatrix();
        glTranslatef(0, 1.75f, -6.5f);
        glRotatef(static_cast<float>(std::sin(view.Seconds * 1.5) * 25), 0, 1, 0);
        glRotatef(20, 1, 0, 0);
        glScalef(0.75f, 0.75f, 0.75f);
        glColor3f(0.98f, 0.78f, 0.30f);
        DrawCentredOutlineText(*titleFont, title);
        glPopMatrix();
    }
}
