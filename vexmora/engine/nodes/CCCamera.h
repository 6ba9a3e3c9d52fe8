#pragma once
// Optional per-node look-at camera. Nothing in this system moves it away from its defaults,
// for which locating multiplies by the identity.
#include "CCObject.h"
#include "Mat4.h"

namespace engine {

class CCCamera : public CCObject {
public:
    CCCamera();

    // Multiplies the current matrix stack by the look-at matrix, recomputed when dirty.
    void locate();
    // Back to the initial eye, centre and up.
    void restore();

    bool isDirty() const { return m_bDirty; }

    static float getZEye();

private:
    Vec3 m_eye{};
    Vec3 m_center{};
    Vec3 m_up{};
    bool m_bDirty = false;
    Mat4 m_lookupMatrix{};
};

}  // namespace engine
