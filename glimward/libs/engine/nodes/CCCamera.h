#pragma once
// A node's look-at camera. Inert until moved: only a dirty camera changes the matrix.
// Eye and centre are given in points and kept in pixels; the up vector is kept as given.
#include <string>

#include "base/NSObject.h"

namespace glimward {

class CCCamera : public NSObject {
public:
    bool init() override;
    std::string description() const override;

    // Eye (0, 0, getZEye), centre (0, 0, 0), up (0, 1, 0), not dirty.
    void restore();
    // When dirty, multiplies the look-at view into the current matrix.
    void locate();
    // Float epsilon: the default eye sits just in front of the centre, giving the identity view.
    static float getZEye();

    void setEyeX(float eyeX, float eyeY, float eyeZ);
    void setCenterX(float centerX, float centerY, float centerZ);
    void setUpX(float upX, float upY, float upZ);
    // Taken as given, not scaled.
    void setZEye(float zEye);

    void eyeX(float* eyeX, float* eyeY, float* eyeZ) const;
    void centerX(float* centerX, float* centerY, float* centerZ) const;
    void upX(float* upX, float* upY, float* upZ) const;

    bool dirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }

private:
    float eyeX_ = 0, eyeY_ = 0, eyeZ_ = 0;
    float centerX_ = 0, centerY_ = 0, centerZ_ = 0;
    float upX_ = 0, upY_ = 0, upZ_ = 0;
    bool dirty_ = false;
};

}  // namespace glimward
