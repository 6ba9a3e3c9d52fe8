/*
 * Forwards matrix stack calls to whichever backend was last installed, doing nothing while none is
 * set, and builds a look-at view transform out of those same calls.
 */
#include "ccGLMatrix.h"

#include <cmath>

namespace glimward {

namespace {

// Not owned here; an installed backend must outlive every call made through it.
const ccGLMatrixBackend* backend_ = nullptr;

void normalize(float v[3]) {
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is rather than divided by zero.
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

void ccGLSetMatrixBackend(const ccGLMatrixBackend* backend) { backend_ = backend; }

void ccGLPushMatrix() {
    if (backend_) backend_->push();
}

void ccGLPopMatrix() {
    if (backend_) backend_->pop();
}

void ccGLMultMatrix(const float m[16]) {
    if (backend_) backend_->multiply(m);
}

void ccGLTranslate(float x, float y, float z) {
    if (backend_) backend_->translate(x, y, z);
}

void ccGLLookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                float upY, float upZ) {
    float forward[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    float up[3] = {upX, upY, upZ};
    normalize(forward);
    float side[3];
    cross(forward, up, side);
    normalize(side);
    // Recomputes up so that it is exactly perpendicular to side and forward.
    cross(side, forward, up);
    const float m[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                         side[2], up[2], -forward[2], 0, 0,       0,     0,           1};
    ccGLMultMatrix(m);
    // Applied after the rotation, so points move by minus the eye first; an eye at (0,0,5) looking
    // at the origin with up (0,1,0) gives an identity rotation and a translation of (0,0,-5).
    ccGLTranslate(-eyeX, -eyeY, -eyeZ);
}

}  // namespace glimward
