#include <gtest/gtest.h>

#include <vector>

#include "tools/bundlegen/SpriteSheet.h"

using namespace bundlegen;

namespace {

// Frames of a level's tile sheet at twice their size in points: wide ground strips, a tall tree
// and pillar, and small props; shelves sized by the tall ones left half such a page empty.
const std::vector<PackedRect> kTiles = {
    {0, 0, 512, 128}, {0, 0, 256, 64}, {0, 0, 128, 128}, {0, 0, 512, 128}, {0, 0, 128, 128}, {0, 0, 256, 48},
    {0, 0, 128, 48},  {0, 0, 256, 64}, {0, 0, 96, 192},  {0, 0, 64, 80},   {0, 0, 24, 144},  {0, 0, 192, 96},
    {0, 0, 192, 384}, {0, 0, 512, 192}, {0, 0, 128, 40}, {0, 0, 80, 320},  {0, 0, 320, 240}};

// Every frame whole inside the page with `padding` free pixels round it, none overlapping another.
void expectPaddedAndApart(const std::vector<PackedRect>& sizes, const Packing& p, int padding) {
    ASSERT_EQ(p.rects.size(), sizes.size());
    for (size_t i = 0; i < p.rects.size(); ++i) {
        const PackedRect& a = p.rects[i];
        EXPECT_EQ(a.width, sizes[i].width);
        EXPECT_EQ(a.height, sizes[i].height);
        EXPECT_GE(a.x, padding);
        EXPECT_GE(a.y, padding);
        EXPECT_LE(a.x + a.width + padding, p.width) << i;
        EXPECT_LE(a.y + a.height + padding, p.usedHeight) << i;
        for (size_t k = i + 1; k < p.rects.size(); ++k) {
            const PackedRect& b = p.rects[k];
            const bool apart = a.x + a.width + padding <= b.x || b.x + b.width + padding <= a.x ||
                               a.y + a.height + padding <= b.y || b.y + b.height + padding <= a.y;
            EXPECT_TRUE(apart) << "frames " << i << " and " << k;
        }
    }
}

TEST(SpriteSheetPacking, FramesStayPaddedAndApartAndFillTheRoomBesideTallFrames) {
    Packing tiles;
    ASSERT_TRUE(packRects(kTiles, 2, 4096, tiles));
    expectPaddedAndApart(kTiles, tiles, 2);
    EXPECT_EQ(tiles.width, 1024);
    // 540,032 pixels of frames need 528 rows of 1024; shelves took 966.
    EXPECT_LE(tiles.usedHeight, 700);
    EXPECT_LT(storedSheetHeight(tiles), tiles.height) << "the page is cut below its last frame";

    // Frames of one height pack as shelves did: row after row, in the order given.
    const std::vector<PackedRect> row(6, PackedRect{0, 0, 30, 20});
    Packing rows;
    ASSERT_TRUE(packRects(row, 2, 4096, rows));
    expectPaddedAndApart(row, rows, 2);
    EXPECT_EQ(rows.rects[0].x, 2);
    EXPECT_EQ(rows.rects[0].y, 2);
    EXPECT_EQ(rows.rects[1].x, 34);
    EXPECT_EQ(rows.rects[1].y, 2);
}

}  // namespace
