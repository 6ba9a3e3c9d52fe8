/*
 * Keeps a look-at camera whose matrix is rebuilt only while the dirty flag is set, and multiplies
 * that matrix onto the current matrix stack whenever it is located.
 */
#include "CCCamera.h"

#include <cfloat>

#include "CCMatrixStack.h"

namespace engine {

CCCamera::CCCamera() {
    restore();
}

float CCCamera::getZEye() {
    return FLT_EPSILON;
}

void CCCamera::restore() {
    vec3Fill(&m_eye, 0.0f, 0.0f, getZEye());
    vec3Fill(&m_center, 0.0f, 0.0f, 0.0f);
    vec3Fill(&m_up, 0.0f, 1.0f, 0.0f);
    mat4Identity(&m_lookupMatrix);
    m_bDirty = false;
}

void CCCamera::locate() {
    // The flag is only ever cleared here and in restore, so the identity matrix set by restore is
    // what gets multiplied.
    if (m_bDirty) {
        mat4LookAt(&m_lookupMatrix, &m_eye, &m_center, &m_up);
        m_bDirty = false;
    }
    matrixStackMultiply(&m_lookupMatrix);
}

}  // namespace engine
