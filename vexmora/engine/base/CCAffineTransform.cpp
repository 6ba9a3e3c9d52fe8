/*
 * Plain value functions on the six-field 2D transform; none keeps state, and each returns a new
 * transform or point.
 */
#include "CCAffineTransform.h"

namespace engine {

const CCAffineTransform CCAffineTransformIdentity = {1, 0, 0, 1, 0, 0};

CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return CCAffineTransform{a, b, c, d, tx, ty};
}

CCPoint CCAffineTransformApplyToPoint(const CCPoint& point, const CCAffineTransform& t) {
    // Intermediate products are in double and narrowed to float once at the end.
    const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return CCPoint(static_cast<float>(x), static_cast<float>(y));
}

// Example: t1 with tx 5 and t2 a scale of 2 give a=d=2 and tx=10, so the point (1,0) goes to 12,
// which is (1+5)*2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2) {
    return CCAffineTransform{t1.a * t2.a + t1.b * t2.c,
                             t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,
                             t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                             t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float x, float y) {
    // The offset is in t's own space and passes through a..d; translating a 2x scale by (1,0) adds
    // 2 to tx.
    return CCAffineTransform{t.a, t.b, t.c, t.d, t.tx + t.a * x + t.c * y, t.ty + t.b * x + t.d * y};
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t) {
    // k is the reciprocal of the determinant ad - bc.
    const float k = 1.0f / (t.a * t.d - t.b * t.c);
    return CCAffineTransform{k * t.d, -k * t.b, -k * t.c, k * t.a, k * (t.c * t.ty - t.d * t.tx),
                             k * (t.b * t.tx - t.a * t.ty)};
}

}  // namespace engine
