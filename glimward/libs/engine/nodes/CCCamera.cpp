/*
 * Keeps a look-at camera's eye, centre and up vector, and applies them through ccGLLookAt only
 * after a setter has marked the camera dirty. The eye and centre setters multiply by
 * __ccContentScaleFactor and the getters divide by it, so callers work in points while the stored
 * values are in pixels. restore, which init also runs, returns to the default view and clears the
 * dirty flag.
 */
#include "nodes/CCCamera.h"

#include <cinttypes>
#include <cstdio>

#include "support/ccGLMatrix.h"
#include "base/ccTypes.h"

namespace glimward {

bool CCCamera::init() {
    if (!NSObject::init()) return false;
    restore();
    return true;
}

std::string CCCamera::description() const {
    char text[128];
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | center = (%.2f,%.2f,%.2f)>",
                  reinterpret_cast<std::uintptr_t>(this), centerX_, centerY_, centerZ_);
    return "<" + className() + text;
}

void CCCamera::restore() {
    eyeX_ = eyeY_ = 0;
    // The value from getZEye is stored unscaled.
    eyeZ_ = getZEye();
    centerX_ = centerY_ = centerZ_ = 0;
    upX_ = 0;
    upY_ = 1;
    upZ_ = 0;
    dirty_ = false;
}

void CCCamera::locate() {
    // locate never clears dirty_, so once the camera has moved it is applied on every call until
    // restore or setDirty(false).
    if (dirty_) ccGLLookAt(eyeX_, eyeY_, eyeZ_, centerX_, centerY_, centerZ_, upX_, upY_, upZ_);
}

float CCCamera::getZEye() { return 1.1920929e-07f; }

void CCCamera::setEyeX(float eyeX, float eyeY, float eyeZ) {
    float f = __ccContentScaleFactor;
    // With a factor of 2, setEyeX(10, 0, 5) stores (20, 0, 10) and eyeX returns (10, 0, 5).
    eyeX_ = eyeX * f;
    eyeY_ = eyeY * f;
    eyeZ_ = eyeZ * f;
    dirty_ = true;
}

void CCCamera::setCenterX(float centerX, float centerY, float centerZ) {
    float f = __ccContentScaleFactor;
    centerX_ = centerX * f;
    centerY_ = centerY * f;
    centerZ_ = centerZ * f;
    dirty_ = true;
}

void CCCamera::setUpX(float upX, float upY, float upZ) {
    upX_ = upX;
    upY_ = upY;
    upZ_ = upZ;
    dirty_ = true;
}

void CCCamera::setZEye(float zEye) {
    // The value is stored unscaled, yet eyeX divides it by the factor: with a factor of 2,
    // setZEye(8) reads back as 4.
    eyeZ_ = zEye;
    dirty_ = true;
}

void CCCamera::eyeX(float* eyeX, float* eyeY, float* eyeZ) const {
    float f = __ccContentScaleFactor;
    *eyeX = eyeX_ / f;
    *eyeY = eyeY_ / f;
    *eyeZ = eyeZ_ / f;
}

void CCCamera::centerX(float* centerX, float* centerY, float* centerZ) const {
    float f = __ccContentScaleFactor;
    *centerX = centerX_ / f;
    *centerY = centerY_ / f;
    *centerZ = centerZ_ / f;
}

void CCCamera::upX(float* upX, float* upY, float* upZ) const {
    *upX = upX_;
    *upY = upY_;
    *upZ = upZ_;
}

}  // namespace glimward
