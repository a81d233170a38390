// The demo's 3D scene: a lit cube that spins, seen from an orbiting camera, under a 3D title.
#pragma once
#include "panel/api/fonts.h"

struct TSceneView {
    // The camera's orbit around the cube, in degrees, and its distance from it.
    float Yaw = 30, Pitch = 20, Distance = 6.5f;
    // Animation time: the cube's spin and the title's sway follow it.
    double Seconds = 0;

    void Orbit(int dx, int dy);
    void Zoom(int wheelDelta);
};

// Clears the frame and draws the scene over a viewport of that size; the title is left out when
// there are no outline lists.
void DrawScene(const TSceneView& view, int width, int height, const OpenGLWrelFont3D* titleFont, const char* title);
