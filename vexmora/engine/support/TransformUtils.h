#pragma once
// Conversion between the 2D node transform and the 4x4 matrices of the matrix stacks.
#include "CCAffineTransform.h"

namespace engine {

// Writes the 16 column-major floats of t as a 4x4 matrix (z untouched, w = 1).
void CGAffineToGL(const CCAffineTransform* t, float* m);

}  // namespace engine
