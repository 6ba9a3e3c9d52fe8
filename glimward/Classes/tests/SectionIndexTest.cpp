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

// The keys are the rectangles themselves: an index reads a moved one where it lies.
CGRect rectAt(const void* key) { return *static_cast<const CGRect*>(key); }

CGRect shifted(CGRect r, float dx, float dy) { return CGRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height); }

TEST(SectionIndex, OffersEveryRectangleTheQueryMeetsAndOnlyThoseInListOrder) {
    std::mt19937 random(11);
    SectionIndex index(&rectAt);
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

// Objects move many times between queries, across cells, out of the grid, to huge and broken
// rectangles and back: every query still gets exactly what the plain walk would meet.
TEST(SectionIndex, MovedObjectsAreOfferedWhereTheyAreNow) {
    std::mt19937 random(23);
    SectionIndex index(&rectAt);
    for (int round = 0; round < 10; ++round) {
        std::vector<CGRect> rects;
        const int count = 1 + int(random() % 300);
        for (int i = 0; i < count; ++i) rects.push_back(randomRect(random));
        index.clear();
        for (const CGRect& r : rects) index.add(&r, r);
        index.finish();
        std::vector<uint32_t> offered;
        for (int q = 0; q < 300; ++q) {
            for (int moves = int(random() % 40); moves > 0; --moves) {
                CGRect& r = rects[random() % count];
                r = random() % 3 ? shifted(r, float(int(random() % 41) - 20), float(int(random() % 41) - 20))
                                 : randomRect(random);
                index.moved(&r);
            }
            const CGRect query = randomRect(random);
            const uint32_t from = random() % 3 == 0 ? uint32_t(random() % count) : 0;
            index.offers(query, from, &offered);
            ASSERT_EQ(std::set<uint32_t>(offered.begin(), offered.end()), meetings(rects, query, from))
                << "round " << round << " query " << q;
            ASSERT_TRUE(std::is_sorted(offered.begin(), offered.end()));
        }
    }
}

// During a walk an object moved into the query's way is offered when its place is still ahead, and
// once; untracked objects come to every walk.
TEST(SectionIndex, AWalkTakesObjectsMovedAheadOfItOnce) {
    const CGRect far = CGRectMake(1000, 1000, 10, 10), here = CGRectMake(0, 0, 10, 10);
    CGRect rects[5] = {here, far, far, far, far};
    SectionIndex index(&rectAt);
    index.clear();
    for (int i = 0; i < 5; ++i) {
        if (i == 2) {
            index.addUntracked(&rects[i]);
        } else {
            index.add(&rects[i], rects[i]);
        }
    }
    index.finish();
    std::vector<uint32_t> walked;
    index.begin(here, 0);
    for (uint32_t at = 0; index.next(&at);) {
        walked.push_back(at);
        if (at == 0) {  // the reaction to the first moves the last here, the one behind it, and itself
            for (const int moved : {4, 0}) {
                rects[moved] = shifted(here, 1, 1);
                EXPECT_TRUE(index.moved(&rects[moved]));
            }
            EXPECT_TRUE(index.moved(&rects[4]));
            EXPECT_FALSE(index.moved(&walked));  // not in the list
        }
        if (at == 2) {
            rects[3] = here;
            index.moved(&rects[3]);
        }
    }
    EXPECT_EQ(walked, (std::vector<uint32_t>{0, 2, 3, 4}));

    std::vector<uint32_t> offered;
    index.offers(far, 0, &offered);
    EXPECT_EQ(offered, (std::vector<uint32_t>{1, 2}));
    EXPECT_TRUE(index.valid());
    index.invalidate();
    EXPECT_FALSE(index.valid());
    index.clear();
    EXPECT_TRUE(index.valid());
    EXPECT_EQ(index.size(), 0u);
}

}  // namespace
}  // namespace glimward
