/*
 * Tests how the play layer files objects into a grid of sections and switches sections on and off
 * as the view moves or zooms. Each grid block is named by its section index, so the log's
 * "index.activate" and "index.deactivate" entries show which sections changed. changes() turns the
 * log into sets of indices and then clears it, so each call reports only what happened since the
 * previous call. When the code is built with AddressSanitizer, a further test uses the sanitizer's
 * malloc and free hooks to estimate the heap taken by a level at the section cap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>

#include "PlayWorldTest.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
// Defined only under AddressSanitizer, which is the only build where the heap-counting hooks below
// are available.
#define SECTIONS_COUNT_HEAP 1
#endif
#endif

namespace glimward::test {
namespace {

// A 10 x 6 grid (1800 x 1000), one recording block per section named by its index.
class PlayLayerSectionsTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        loadLevelOfSize(1800, 1000);
        // Block centres sit at col * 200 + 100 and row * 200 + 100. For example, section 33 holds
        // a block centred at (700, 700).
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 10; ++col)
                block(std::to_string(row * 10 + col), CGRectMake(col * 200.0f + 90, row * 200.0f + 90, 20, 20));
    }
    // Sections switched on and off since the last call.
    std::pair<std::set<int>, std::set<int>> changes() {
        // The text before the dot must be a number, because stoi parses it. This only holds for
        // the grid blocks named by index. A call that starts with "activate" counts as switched
        // on; "deactivate" fails that comparison and counts as switched off.
        std::set<int> on, off;
        for (const std::string& call : log_) {
            const size_t dot = call.find('.');
            const int section = std::stoi(call.substr(0, dot));
            (call.compare(dot + 1, 8, "activate") == 0 ? on : off).insert(section);
        }
        log_.clear();
        return {on, off};
    }
    // Puts the view centre into a section.
    void centreOn(int section) {
        // Section 33 gives the centre (3 * 200 + 100, 3 * 200 + 100) = (700, 700).
        const CGPoint centre = CGPointMake((section % 10) * 200.0f + 100, (section / 10) * 200.0f + 100);
        layer_->moveCameraToPosition(centre);
    }
};

TEST_F(PlayLayerSectionsTest, ObjectsFileBySectionAndNowhereOutsideTheGrid) {
    // The level's 1800 x 1000 area gives 10 columns by 6 rows, which is 60 sections.
    EXPECT_EQ(layer_->totalSections(), 60);
    RecordingBlock* below = RecordingBlock::make("below", nullptr, CGRectMake(-300, -300, 20, 20));
    layer_->addToSection(below, false);
    // A position left of and below the origin is filed into section 0.
    EXPECT_TRUE(layer_->sections()[0]->containsObject(below)) << "a negative position files into section 0";
    RecordingBlock* above = RecordingBlock::make("above", nullptr, CGRectMake(100, 1300, 20, 20));
    layer_->addToSection(above, false);
    EXPECT_EQ(above->currentSection(), -1) << "past the top margin: filed nowhere";
    // The centre is (400, 10), so 400 / 200 puts the block in column 2 of row 0, which is section
    // 2.
    RecordingBlock* disabled = RecordingBlock::make("disabled", nullptr, CGRectMake(390, 0, 20, 20));
    disabled->setAddToDisabled(true);
    layer_->addToSection(disabled, true);
    EXPECT_TRUE(layer_->inactiveBlocks()[2]->containsObject(disabled));
    EXPECT_TRUE(disabled->activated()) << "filed with activation";
}

TEST_F(PlayLayerSectionsTest, TheWindowMovesByStripsAndRebuildsOnJumps) {
    centreOn(33);  // window rows 2..4, columns 2..4 (spans 1)
    // At the default spans of 1, the window is the 3 x 3 block of sections around section 33.
    EXPECT_EQ(changes().first, (std::set<int>{22, 23, 24, 32, 33, 34, 42, 43, 44}));
    struct Case {
        int to;
        std::set<int> on, off;
    };
    const Case cases[] = {
        {34, {25, 35, 45}, {22, 32, 42}},                  // straight right
        {44, {53, 54, 55}, {23, 24, 25}},                  // straight up
        {33, {22, 23, 24, 32, 42}, {45, 53, 54, 55, 35}},  // diagonal down-left keeps 33, 34, 43, 44
        {35, {24, 25, 26, 34, 35, 36, 44, 45, 46}, {22, 23, 24, 32, 33, 34, 42, 43, 44}},  // two right: rebuilt
    };
    for (const Case& c : cases) {
        const CGPoint centre = CGPointMake((c.to % 10) * 200.0f + 100, (c.to / 10) * 200.0f + 100);
        // The camera position is the view's lower-left corner, so half of the 480 x 320 screen is
        // taken off the centre.
        layer_->setCameraPos(CGPointMake(centre.x - 240, centre.y - 160));
        layer_->updateVisibility();
        auto [on, off] = changes();
        EXPECT_EQ(on, c.on) << "to " << c.to;
        EXPECT_EQ(off, c.off) << "to " << c.to;
        EXPECT_EQ(layer_->lastSection(), c.to);
    }
}

// The name "90" keeps the log entries numeric, in the same form as the grid blocks.
TEST_F(PlayLayerSectionsTest, EnemiesWakeWithTheirSectionButStay) {
    RecordingBlock* enemy = RecordingBlock::make("90", &log_);
    layer_->npcContainer()[33]->addObject(enemy);
    layer_->changeSection(33, true);
    layer_->changeSection(33, false);
    // Switching section 33 on wakes the enemy once. Switching it off leaves the enemy awake.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "90.activate:1"), 1);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "90.deactivate:1"), 0);
    log_.clear();
    // Indices outside 0 to 59 are ignored without touching any object.
    layer_->changeSection(-1, true);
    layer_->changeSection(60, true);
    EXPECT_TRUE(log_.empty());
}

TEST_F(PlayLayerSectionsTest, ZoomingOutWidensTheWindowAndBackNarrowsIt) {
    centreOn(33);
    changes();
    layer_->calculateNewSectionSpan(1);  // 480 x 320: spans 3 and 2
    EXPECT_EQ(layer_->sectionViewSpanX(), 3);
    EXPECT_EQ(layer_->sectionViewSpanY(), 2);
    auto widened = changes();
    // Spans of 3 by 2 give a window of 7 x 5 = 35 sections. Only the 26 sections outside the old 3
    // x 3 window are switched on.
    EXPECT_EQ(widened.first.size(), 35u - 9u) << "the new cells only";
    EXPECT_TRUE(widened.second.empty());
    layer_->changeSectionViewSpan(1);
    auto narrowed = changes();
    EXPECT_EQ(narrowed.second.size(), 35u - 9u);
    EXPECT_TRUE(narrowed.first.empty());
}

#ifdef SECTIONS_COUNT_HEAP
// What the release heap takes for the blocks asked while counting: each block with its 8-byte
// header, in 16-byte steps, at least 32 bytes.
std::atomic<bool> countingHeap{false};
// This is the net estimate: each allocation while counting adds to it and each free while counting
// subtracts from it.
std::atomic<long long> heapBytes{0};
// As an example, a request of 100 bytes becomes (100 + 8 + 15) / 16 * 16 = 112, while a request of
// 1 byte becomes 16 and is raised to the minimum of 32.
long long heapBlock(size_t size) { return std::max<long long>(32, (static_cast<long long>(size) + 8 + 15) / 16 * 16); }
void onMalloc(const volatile void*, size_t size) {
    if (countingHeap) heapBytes += heapBlock(size);
}
void onFree(const volatile void* block) {
    // The free hook gets no size, so the block's size is read back from the sanitizer's allocator.
    if (countingHeap) heapBytes -= heapBlock(__sanitizer_get_allocated_size(const_cast<const void*>(block)));
}

// A level at the section cap (256 x 256 sections) keeps its section lists within 64 MB of heap.
TEST_F(PlayWorldTest, ALevelAtTheSectionCapStaysWithin64MegabytesOfHeap) {
    // Being static, the hooks are installed once per process, even if the test runs again. A
    // nonzero result means the install succeeded.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    ASSERT_TRUE(installed);
    loadLevelOfSize(1000, 600);
    heapBytes = 0;
    countingHeap = true;
    // A level this large asks for more sections than kMaxSections, so the grid is held at the cap.
    loadLevelOfSize(51000, 51000);
    countingHeap = false;
    EXPECT_EQ(layer_->totalSections(), kMaxSections);
    // 64ll << 20 is 67,108,864 bytes.
    EXPECT_LT(heapBytes.load(), 64ll << 20) << heapBytes.load() / 1024 << " KB";
    std::printf("sections at the cap: %lld KB of heap\n", heapBytes.load() / 1024);
}
#endif

}  // namespace
}  // namespace glimward::test
