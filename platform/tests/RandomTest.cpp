/*
 * Tests the seeded random source: one seed replays the draws of both random and randomUnit,
 * another seed changes them, and 10,000 draws stay in range.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, SameSeedRepeatsTheSequence) {
    auto draw = [] {
        std::vector<double> v;
        // Odd draws call randomUnit and even ones call random, so both must follow the seed.
        for (int i = 0; i < 50; ++i) v.push_back(i % 2 ? platform::randomUnit() : static_cast<double>(platform::random()));
        return v;
    };
    platform::seedRandom(42);
    std::vector<double> first = draw();
    platform::seedRandom(42);
    EXPECT_EQ(draw(), first);
    platform::seedRandom(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, ValuesStayInTheirRanges) {
    platform::seedRandom(7);
    for (int i = 0; i < 10000; ++i) {
        long r = platform::random();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 0x7FFFFFFFL);
        double u = platform::randomUnit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}
