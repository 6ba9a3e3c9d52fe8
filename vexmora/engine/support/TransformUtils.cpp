/*
 * Writes a 2D affine transform as a 4x4 column-major matrix, with a, b in column 0, c, d in column
 * 1, and tx, ty in slots 12 and 13.
 */
#include "TransformUtils.h"

namespace engine {

void CGAffineToGL(const CCAffineTransform* t, float* m) {
    m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
    m[10] = m[15] = 1.0f;
    m[0] = t->a;
    m[1] = t->b;
    m[4] = t->c;
    m[5] = t->d;
    m[12] = t->tx;
    m[13] = t->ty;
}

}  // namespace engine
