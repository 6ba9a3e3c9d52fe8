/*
 * Forwards model-view matrix calls to one installed set of function pointers, held in a file-level
 * pointer. With none installed, each call returns at once.
 */
#include "support/ccGLMatrix.h"

#include "support/ccGLU.h"

namespace glimward {

namespace {

const ccGLMatrixBackend* backend_ = nullptr;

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

// The matrix is built by ccLookAtMatrix and passed through ccGLMultMatrix, so this call also does
// nothing without a backend.
void ccGLLookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                float upY, float upZ) {
    float m[16];
    ccLookAtMatrix(m, eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    ccGLMultMatrix(m);
}

}  // namespace glimward
