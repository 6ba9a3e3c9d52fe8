#pragma once
// The only way node drawing touches the model-view matrix. Until the GL view installs a backend
// every call does nothing, so node trees can be visited (and tested) without a GL context.
namespace glimward {

struct ccGLMatrixBackend {
    void (*push)();
    void (*pop)();
    // m is a 4 x 4 column-major matrix multiplied into the current one.
    void (*multiply)(const float m[16]);
    void (*translate)(float x, float y, float z);
};

// Null goes back to doing nothing. The backend is not copied: it must outlive its use.
void ccGLSetMatrixBackend(const ccGLMatrixBackend* backend);

void ccGLPushMatrix();
void ccGLPopMatrix();
void ccGLMultMatrix(const float m[16]);
void ccGLTranslate(float x, float y, float z);
// The look-at view, computed in floats and multiplied in (an ES 1.1 context has no GLU).
void ccGLLookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                float upY, float upZ);

}  // namespace glimward
