/*
 * Paints one frame in immediate mode into the current context, leaving the matrices as they are
 * and swapping no buffers.
 */
#include "scene.h"
#include <windows.h>
#include <GL/gl.h>

void DrawTriangle(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(-0.8f, -0.8f);
    glColor3f(0, 1, 0);
    glVertex2f(0.8f, -0.8f);
    glColor3f(0, 0, 1);
    glVertex2f(0.0f, 0.8f);
    glEnd();
}
