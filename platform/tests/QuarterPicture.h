#pragma once
// The window tests' picture: the framebuffer bound now cleared blue, its top-left quarter (top-left
// as the picture shows) green, so where each colour lands tells how the picture was shown.
#include <GLES2/gl2.h>

inline void drawQuarter(int width, int height) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, height / 2, width / 2, height / 2);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}
