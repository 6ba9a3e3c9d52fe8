#pragma once
// 2D affine transforms of floats, applied to row vectors: p' = (x, y, 1) M with
// M = [a b 0; c d 0; tx ty 1]. Concatenating t1 then t2 applies t1 first.
#include "base/CGGeometry.h"

namespace glimward {

struct CGAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

constexpr CGAffineTransform CGAffineTransformIdentity{1, 0, 0, 1, 0, 0};

inline CGAffineTransform CGAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return CGAffineTransform{a, b, c, d, tx, ty};
}

// Each of these applies the new step before t.
CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, float tx, float ty);
CGAffineTransform CGAffineTransformScale(CGAffineTransform t, float sx, float sy);
CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, float radians);

CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2);
// A transform that cannot be inverted comes back unchanged.
CGAffineTransform CGAffineTransformInvert(CGAffineTransform t);
bool CGAffineTransformEqualToTransform(CGAffineTransform t1, CGAffineTransform t2);

CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t);
// The smallest axis-aligned rectangle holding the four transformed corners.
CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t);

// The 4 x 4 column-major GL matrix of t.
void CGAffineToGL(const CGAffineTransform* t, float m[16]);

}  // namespace glimward
