/*
 * Builds column-major perspective and look-at matrices in floats. The two GLU-named calls multiply
 * these matrices into the current GL matrix with glMultMatrixf. The builders are also used on
 * their own, as ccGLLookAt does.
 */
#include "support/ccGLU.h"

#include <GLES/gl.h>

#include <cmath>

namespace glimward {

namespace {

void normalize(float v[3]) {
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero-length vector is left as it is instead of turning into NaN.
    if (length == 0) return;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

void ccPerspectiveMatrix(float out[16], float fovyDegrees, float aspect, float zNear, float zFar) {
    for (int i = 0; i < 16; ++i) out[i] = 0;
    // Half the vertical angle in radians: a fovy of 90 degrees gives pi/4.
    const float radians = fovyDegrees / 2 * static_cast<float>(M_PI) / 180;
    const float depth = zFar - zNear;
    const float sine = std::sin(radians);
    // A degenerate frustum would fill the matrix with infinities; leave the current one alone.
    if (depth == 0 || sine == 0 || aspect == 0) {
        // The identity matrix, which leaves the current matrix unchanged when multiplied in.
        out[0] = out[5] = out[10] = out[15] = 1;
        return;
    }
    // Example: fovy 90, aspect 1, near 1 and far 3 give a cotangent of 1, so out[0] = out[5] = 1,
    // out[10] = -4/2 = -2 and out[14] = -2*1*3/2 = -3.
    const float cotangent = std::cos(radians) / sine;
    out[0] = cotangent / aspect;
    out[5] = cotangent;
    out[10] = -(zFar + zNear) / depth;
    out[11] = -1;
    out[14] = -2 * zNear * zFar / depth;
}

void ccLookAtMatrix(float out[16], float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                    float centerZ, float upX, float upY, float upZ) {
    float forward[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    float up[3] = {upX, upY, upZ};
    normalize(forward);
    float side[3];
    // Side is forward cross up, and up is then recomputed as side cross forward. This keeps the
    // three axes perpendicular even when the given up is tilted.
    cross(forward, up, side);
    normalize(side);
    cross(side, forward, up);
    const float m[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                         side[2], up[2], -forward[2], 0, 0,       0,     0,           1};
    // Example: an eye at (0,0,1) looking at the origin with up (0,1,0) gives side (1,0,0), up
    // (0,1,0) and an identity rotation; the loop below then sets the translation to (0,0,-1).
    for (int i = 0; i < 16; ++i) out[i] = m[i];
    // Rotation times translation by -eye.
    for (int row = 0; row < 3; ++row)
        out[12 + row] = -(m[row] * eyeX + m[4 + row] * eyeY + m[8 + row] * eyeZ);
}

void gluPerspective(float fovyDegrees, float aspect, float zNear, float zFar) {
    float m[16];
    ccPerspectiveMatrix(m, fovyDegrees, aspect, zNear, zFar);
    glMultMatrixf(m);
}

void gluLookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
               float upY, float upZ) {
    float m[16];
    ccLookAtMatrix(m, eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    glMultMatrixf(m);
}

}  // namespace glimward
