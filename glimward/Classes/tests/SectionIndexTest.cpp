#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "SectionIndex.h"

namespace glimward {
namespace {

// What the plain walk meets from `from` on: every rectangle CGRectIntersectsRect says meets the query.
std::set<uint32_t> meetings(const std::vector<CGRect>& rects, CGRect query, uint32_t from) {
    std::set<uint32_t> met;
    for (uint32_t i = from; i < rects.size(); ++i)
        if (CGRectIntersectsRect(query, rects[i])) met.insert(i);
    return met;
}

// Crowds, lines, points, negative sizes, huge and broken numbers, around one section.
CGRect randomRect(std::mt19937& random) {
    std::uniform_real_distribution<float> place(-150, 450), size(0, 70);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    CGRect r = CGRectMake(place(random), place(random), size(random), size(random));
    switch (random() % 12) {
        case 0: r.size.width = 0; break;
        case 1: r.size.height = 0; break;
        case 2: r.size = CGSizeMake(0, 0); break;
        case 3: r.size.width = -r.size.width; break;
        case 4: r.size.height *= 20; break;
        case 5: r.origin.x = std::floor(r.origin.x / 8) * 8; r.size.width = 8; break;  // on cell edges
        case 6: if (random() % 8 == 0) r.origin.y = nan; else if (random() % 2) r.size.width = inf; break;
        case 7: r.origin = CGPointMake(300 + float(random() % 5), 200); r.size = CGSizeMake(0, 0); break;
        default: break;
    }
    return r;
}

TEST(SectionIndex, OffersEveryRectangleTheQueryMeetsAndOnlyThoseInListOrder) {
    std::mt19937 random(11);
    SectionIndex index;
    for (int round = 0; round < 20; ++round) {
        std::vector<CGRect> rects;
        const int count = 1 + int(random() % 400);
        for (int i = 0; i < count; ++i) rects.push_back(randomRect(random));
        index.clear();
        for (const CGRect& r : rects) index.add(&r, r);
        index.finish();
        std::vector<uint32_t> offered;
        for (int q = 0; q < 200; ++q) {
            const CGRect query = randomRect(random);
            const uint32_t from = random() % 3 == 0 ? uint32_t(random() % count) : 0;
            index.offers(query, from, &offered);
            const std::set<uint32_t> met = meetings(rects, query, from);
            ASSERT_EQ(std::set<uint32_t>(offered.begin(), offered.end()), met) << "round " << round << " query " << q;
            ASSERT_TRUE(std::is_sorted(offered.begin(), offered.end()));
            ASSERT_EQ(offered.size(), met.size()) << "offered twice";
        }
    }
}

TEST(SectionIndex, MovedAndUntrackedObjectsAreOfferedToEveryQueryUntilTheListChanges) {
    const CGRect far = CGRectMake(1000, 1000, 10, 10), here = CGRectMake(0, 0, 10, 10);
    int keys[4];
    SectionIndex index;
    index.clear();
    index.add(&keys[0], here);
    index.add(&keys[1], far);
    index.addUntracked(&keys[2]);
    index.add(&keys[3], far);
    index.finish();
    std::vector<uint32_t> offered;
    index.offers(here, 0, &offered);
    EXPECT_EQ(offered, (std::vector<uint32_t>{0, 2}));

    EXPECT_TRUE(index.moved(&keys[3]));
    EXPECT_TRUE(index.moved(&keys[3]));
    EXPECT_FALSE(index.moved(&offered));  // not in the list
    EXPECT_EQ(index.changes(), 1u);
    index.offers(here, 1, &offered);
    EXPECT_EQ(offered, (std::vector<uint32_t>{2, 3}));

    EXPECT_TRUE(index.valid());
    index.invalidate();
    EXPECT_FALSE(index.valid());
    index.clear();
    EXPECT_TRUE(index.valid());
    EXPECT_EQ(index.size(), 0u);
}

}  // namespace
}  // namespace glimward
