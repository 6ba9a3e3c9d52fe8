/*
 * Tests tile map atlases built from a generated tile image and small hand-made TGA maps, checked
 * against a 64 by 64 GL canvas. The fixture writes the tile image into a fresh per-test directory.
 * Map files are then built from red bytes, where a cell's red value picks its tile. One test
 * follows the quad order, texture coordinates and drawn pixels as tiles change. The other checks
 * that each unreadable map gives a null atlas and exactly one log line naming the file and the
 * reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"
#include "tilemaps/CCTileMapAtlas.h"
#include "EngineTest.h"
#include "GLCanvas.h"
#include "platform/LogCapture.h"
#include "TgaFiles.h"
#include "platform/Image.h"

namespace glimward::test {
namespace {

namespace fs = std::filesystem;

// The tile image is 64 x 64 with 16-pixel tiles, four to a row; tile (column c, row r from the
// top) is the colour (c x 64 + 32, r x 64 + 32, 0).
class TileMapAtlasGLTest : public EngineTest {
protected:
    void SetUp() override {
        canvas_ = GLCanvas::create(64, 64);
        ASSERT_TRUE(canvas_);
        dir_ = fs::path(TEST_BINARY_DIR) / "tile_map_atlas" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clearing the directory first keeps files from an earlier run of the same test from being
        // read.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        platform::Image tiles;
        tiles.resize(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = tiles.pixel(x, y);
                // Integer division picks the tile: for x = 20, the tile column is 1, so red is 96.
                p[0] = uint8_t(x / 16 * 64 + 32);
                p[1] = uint8_t(y / 16 * 64 + 32);
                p[3] = 255;
            }
        tileFile_ = (dir_ / "tiles.png").string();
        ASSERT_TRUE(tiles.savePng(tileFile_));
    }
    void TearDown() override {
        // Purging drops the texture cached from this test's tile file, so the next test loads its
        // own rebuilt file.
        CCTextureCache::purgeSharedTextureCache();
        EngineTest::TearDown();
    }
    // A 24-bit map from red bytes, bottom row first.
    std::string map(const std::string& name, int16_t width, int16_t height, const std::vector<uint8_t>& reds) {
        std::vector<uint8_t> bgr;
        // Each cell is stored as blue 9, green 8, then the red byte, which is why tileAt reports b
        // == 9 further down.
        for (uint8_t red : reds) bgr.insert(bgr.end(), {9, 8, red});
        return writeFile(dir_ / name, tgaBytes({2, width, height, 24}, bgr));
    }
    static platform::Rgba tileColour(int column, int row) {
        return platform::Rgba{uint8_t(column * 64 + 32), uint8_t(row * 64 + 32), 0, 255};
    }
    bool showsTile(int x, int y, int column, int row) {
        const platform::Rgba p = canvas_->pixel(x, y), want = tileColour(column, row);
        // Only RGB is compared; alpha is ignored.
        return p[0] == want[0] && p[1] == want[1] && p[2] == want[2];
    }

    std::unique_ptr<GLCanvas> canvas_;
    fs::path dir_;
    std::string tileFile_;
};

// Reds 0, 7, 3, 0 bottom row first: cells (1, 0) and (0, 1) hold tiles, in that quad order
// (column by column), cell (0, 0) is the bottom left.
TEST_F(TileMapAtlasGLTest, NonEmptyCellsShowTheirTileColumnByColumn) {
    CCTileMapAtlas* atlas = CCTileMapAtlas::tileMapAtlasWithTileFile(tileFile_, map("two.tga", 2, 2, {0, 7, 3, 0}), 16, 16);
    ASSERT_NE(atlas, nullptr);
    // One quad per non-zero cell: only reds 7 and 3 count, so capacity is 2.
    EXPECT_EQ(atlas->textureAtlas()->capacity(), 2u);
    EXPECT_EQ(atlas->contentSize().width, 32);
    const ccV3F_C4B_T2F_Quad* quads = atlas->textureAtlas()->quads();
    EXPECT_EQ(quads[0].bl.vertices.x, 0);
    // quads[0] starting at y 16 is cell (0, 1), so column 0 is filled before column 1.
    EXPECT_EQ(quads[0].bl.vertices.y, 16);
    EXPECT_EQ(quads[1].bl.vertices.x, 16);
    EXPECT_EQ(quads[1].tr.vertices.y, 16);
    EXPECT_EQ(atlas->tileAt(ccg(1, 0)).r, 7);
    EXPECT_EQ(atlas->tileAt(ccg(1, 0)).b, 9);

    // An empty cell has no quad to fill.
    atlas->setTile(ccc3(5, 0, 0), ccg(0, 0));
    // Red stays 0 because an empty cell has no quad, so setTile has nothing to update.
    EXPECT_EQ(atlas->tileAt(ccg(0, 0)).r, 0);
    atlas->visit();
    canvas_->capture();
    // Red 7 is 7 % 4 = 3 and 7 / 4 = 1, so it shows tile column 3, row 1.
    EXPECT_TRUE(showsTile(24, 8, 3, 1));  // red 7
    EXPECT_TRUE(showsTile(8, 24, 3, 0));  // red 3
    EXPECT_FALSE(canvas_->lit(8, 8));
    EXPECT_FALSE(canvas_->lit(24, 24));

    // Red 5 with four tiles a row is column 1, row 1.
    atlas->setTile(ccc3(5, 1, 2), ccg(1, 0));
    EXPECT_EQ(atlas->tileAt(ccg(1, 0)).g, 1);
    // Tile column 1 and row 1 start at 16 pixels of 64, so u and v are both 0.25.
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.u, 16.0f / 64);
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.v, 16.0f / 64);
    EXPECT_FLOAT_EQ(quads[1].br.texCoords.u, 32.0f / 64);
    // The canvas state is reset before drawing the changed atlas again.
    canvas_->resetState();
    atlas->visit();
    canvas_->capture();
    EXPECT_TRUE(showsTile(24, 8, 1, 1));
    EXPECT_TRUE(showsTile(8, 24, 3, 0));
}

TEST_F(TileMapAtlasGLTest, MapsThatCannotBeReadAreRefusedWithOneLine) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"colour-mapped.tga", tgaBytes({1, 1, 1, 8}, {0}), "status 3"},
        {"rle-40-bit.tga", tgaBytes({10, 1, 1, 40}, {0x80, 1, 2, 3, 4, 5}), "status 5"},
        {"sixteen-bit.tga", tgaBytes({2, 2, 1, 16}, {1, 2, 3, 4}), "16-bit"},
        {"grey.tga", tgaBytes({3, 2, 1, 8}, {1, 2}), "8-bit"},
        {"short.tga", tgaBytes({2, 2, 2, 24}, {1, 2, 3}), "status 2"},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        EXPECT_EQ(CCTileMapAtlas::tileMapAtlasWithTileFile(tileFile_, writeFile(dir_ / c.name, c.bytes), 16, 16), nullptr)
            << c.name;
        // Exactly one line is expected, so a load failure must not log the same failure twice.
        ASSERT_EQ(log.lines.size(), 1u) << c.name << "\n" << log.all();
        EXPECT_NE(log.lines[0].find(c.name), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
    }
    platform::LogCapture log;
    EXPECT_EQ(CCTileMapAtlas::tileMapAtlasWithTileFile(tileFile_, (dir_ / "missing.tga").string(), 16, 16), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("TileMapAtas cannot load TGA file"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("status 1"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace glimward::test
