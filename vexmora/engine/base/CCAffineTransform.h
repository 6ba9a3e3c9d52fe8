#pragma once
// The 2D node transform: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
#include "CCGeometry.h"

namespace engine {

struct CCAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

extern const CCAffineTransform CCAffineTransformIdentity;

CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
CCPoint CCAffineTransformApplyToPoint(const CCPoint& point, const CCAffineTransform& t);
// Applies first, then second.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& first, const CCAffineTransform& second);
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float x, float y);
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);

}  // namespace engine
