/*
 * Implements the affine helpers as plain products of 3 x 3 row-vector matrices whose constant last
 * column is left implicit. Translate, Scale and Rotate each build a simple matrix and concatenate
 * it before the given transform. Point and rectangle mapping use the same row-vector rule.
 * CGAffineToGL widens a transform into a 4 x 4 array.
 */
#include "base/CGAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace glimward {

CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2) {
    // Row-vector product t1 x t2; the translation row picks up t2's translation after passing
    // through t2's linear part.
    return CGAffineTransform{t1.a * t2.a + t1.b * t2.c,
                             t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,
                             t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                             t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, float tx, float ty) {
    // The translation comes first, so it is in t's coordinates: with t a scale by 2, translating
    // by (1, 0) moves the point (0, 0) to (2, 0).
    return CGAffineTransformConcat(CGAffineTransform{1, 0, 0, 1, tx, ty}, t);
}

CGAffineTransform CGAffineTransformScale(CGAffineTransform t, float sx, float sy) {
    return CGAffineTransformConcat(CGAffineTransform{sx, 0, 0, sy, 0, 0}, t);
}

CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, float radians) {
    float s = std::sin(radians), c = std::cos(radians);
    // The matrix [c s; -s c] turns (1, 0) by 90 degrees into (0, 1), which is counterclockwise
    // when y points up.
    return CGAffineTransformConcat(CGAffineTransform{c, s, -s, c, 0, 0}, t);
}

CGAffineTransform CGAffineTransformInvert(CGAffineTransform t) {
    float det = t.a * t.d - t.b * t.c;
    // A determinant of exactly zero returns t itself; near-zero values are still inverted.
    if (det == 0) return t;
    float inv = 1.0f / det;
    // Example: the translation {1,0,0,1,3,4} has det 1 and inverts to tx = -3, ty = -4.
    return CGAffineTransform{t.d * inv, -t.b * inv, -t.c * inv, t.a * inv,
                             (t.c * t.ty - t.d * t.tx) * inv, (t.b * t.tx - t.a * t.ty) * inv};
}

bool CGAffineTransformEqualToTransform(CGAffineTransform t1, CGAffineTransform t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t) {
    return CGPoint{p.x * t.a + p.y * t.c + t.tx, p.x * t.b + p.y * t.d + t.ty};
}

CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t) {
    float x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    CGPoint corners[4] = {CGPointApplyAffineTransform({x0, y0}, t), CGPointApplyAffineTransform({x1, y0}, t),
                          CGPointApplyAffineTransform({x0, y1}, t), CGPointApplyAffineTransform({x1, y1}, t)};
    // Starts from the first corner so the min and max are taken over real corners; for a rotation,
    // the box can be larger than the rectangle.
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const CGPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

void CGAffineToGL(const CGAffineTransform* t, float m[16]) {
    // Zeroing first leaves the z terms off the diagonal empty; m[10] and m[15] are set to 1 so z
    // and w pass through unchanged.
    std::fill(m, m + 16, 0.0f);
    m[0] = t->a;
    m[1] = t->b;
    m[4] = t->c;
    m[5] = t->d;
    // Column-major order puts the translation in elements 12 and 13.
    m[12] = t->tx;
    m[13] = t->ty;
    m[10] = m[15] = 1;
}

}  // namespace glimward
