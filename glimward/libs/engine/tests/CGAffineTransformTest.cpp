#include <gtest/gtest.h>

#include <array>

#include "base/CGAffineTransform.h"

using namespace glimward;

namespace {

// The node transform loads this matrix: a, b, c, d in the upper 2 x 2, tx, ty in the last column.
TEST(CGAffineToGL, PlacesTheSixValuesInAColumnMajorMatrix) {
    struct Case {
        CGAffineTransform t;
        std::array<float, 16> m;
    };
    const Case cases[] = {
        {CGAffineTransformIdentity, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {CGAffineTransformMake(2, 3, 4, 5, 6, 7), {2, 3, 0, 0, 4, 5, 0, 0, 0, 0, 1, 0, 6, 7, 0, 1}},
        {CGAffineTransformMake(0, -1, 1, 0, -8.5f, 0.25f), {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -8.5f, 0.25f, 0, 1}},
    };
    for (const Case& c : cases) {
        std::array<float, 16> m;
        m.fill(99);
        CGAffineToGL(&c.t, m.data());
        EXPECT_EQ(m, c.m) << "a=" << c.t.a << " tx=" << c.t.tx;
    }
}

}  // namespace
