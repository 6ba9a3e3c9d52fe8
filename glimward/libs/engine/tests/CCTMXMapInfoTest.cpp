/*
 * Parses TMX fixtures with CCTMXMapInfo::formatWithTMXFile and checks the results. It covers the
 * map header, tilesets, per-tile properties keyed by GID, layer attributes and decoded tile
 * arrays, object coordinates turned upward, a tileset's tile rectangles, external tilesets,
 * misplaced elements, and malformed files that are refused with one log line. The fixture holds an
 * autorelease pool for the whole of each test, so the objects the parser returns are examined
 * while that pool is in place. The helpers below cast the map's array entries to their element
 * types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tilemaps/CCTMXMapInfo.h"
#include "tilemaps/CCTMXObjectGroup.h"
#include "platform/LogCapture.h"
#include "base/NSAutoreleasePool.h"

namespace glimward::test {
namespace {

// Fixture directory with a trailing slash, so file names append directly. TEST_SOURCE_DIR comes
// from the build.
const std::string kFixtures = std::string(TEST_SOURCE_DIR) + "/fixtures/tmx/";

CCTMXLayerInfo* layerAt(CCTMXMapInfo* info, uint32_t i) {
    return static_cast<CCTMXLayerInfo*>(info->layers()->objectAtIndex(i));
}

CCTMXTilesetInfo* tilesetAt(CCTMXMapInfo* info, uint32_t i) {
    return static_cast<CCTMXTilesetInfo*>(info->tilesets()->objectAtIndex(i));
}

CCTMXObjectGroup* groupAt(CCTMXMapInfo* info, uint32_t i) {
    return static_cast<CCTMXObjectGroup*>(info->objectGroups()->objectAtIndex(i));
}

class CCTMXMapInfoTest : public ::testing::Test {
protected:
    NSAutoreleasePool pool_;
};

TEST_F(CCTMXMapInfoTest, ReadsTheMapAndItsTileset) {
    platform::LogCapture log;
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithTMXFile(kFixtures + "ortho.tmx");
    ASSERT_NE(info, nullptr) << log.all();
    // An empty capture means the parse logged no warnings at all.
    EXPECT_TRUE(log.lines.empty()) << log.all();
    EXPECT_EQ(info->orientation(), CCTMXOrientationOrtho);
    EXPECT_EQ(info->mapSize().width, 10);
    EXPECT_EQ(info->mapSize().height, 10);
    EXPECT_EQ(info->tileSize().width, 32);
    EXPECT_EQ(info->properties().getString("author"), "tester");

    ASSERT_EQ(info->tilesets()->count(), 1u);
    CCTMXTilesetInfo* tileset = tilesetAt(info, 0);
    EXPECT_EQ(tileset->name(), "ground");
    EXPECT_EQ(tileset->firstGid(), 1u);
    EXPECT_EQ(tileset->spacing(), 1u);
    EXPECT_EQ(tileset->margin(), 2u);
    EXPECT_EQ(tileset->tileSize().height, 32);
    // The image path is resolved against the map's own directory.
    EXPECT_EQ(tileset->sourceImage(), kFixtures + "tiles.png");

    // Tile id 3 of a tileset starting at 1: its properties live under GID 4, as strings.
    ASSERT_EQ(info->tileProperties().size(), 1u);
    // The key is the GID, not the tile id: a first GID of 1 plus tile id 3 gives 4. Values stay
    // strings, even "0.5".
    const platform::PlistValue& tile = info->tileProperties().at(4);
    EXPECT_TRUE(tile.get("solid").isString());
    EXPECT_EQ(tile.getString("solid"), "yes");
    EXPECT_EQ(tile.getString("friction"), "0.5");
}

// The first layer is gzip-compressed, the second plain: each "data" element is read by its own
// encoding, so both decode.
TEST_F(CCTMXMapInfoTest, LayersKeepTheirVisibilityOpacityAndTiles) {
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithTMXFile(kFixtures + "ortho.tmx");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->layers()->count(), 2u);

    // Row-major, index x + 10*y. The back layer repeats 0, 1, 2 along each diagonal; the front
    // layer is empty except GID 4 at x 3, y 9 (index 93).
    std::vector<uint32_t> back, front(100, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) back.push_back(uint32_t((x + y) % 3));
    front[3 + 9 * 10] = 4;
    struct Case {
        const char* name;
        bool visible;
        uint8_t opacity;
        CGPoint offset;
        // References the vectors above, which outlive the cases array.
        const std::vector<uint32_t>& tiles;
    };
    const Case cases[] = {
        {"back", true, 255, {0, 0}, back},
        {"front", false, 127, {1, 2}, front},
    };
    for (uint32_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        CCTMXLayerInfo* layer = layerAt(info, i);
        EXPECT_EQ(layer->name(), c.name);
        EXPECT_EQ(layer->layerSize().width, 10);
        EXPECT_EQ(layer->visible(), c.visible) << c.name;
        EXPECT_EQ(layer->opacity(), c.opacity) << c.name;
        EXPECT_EQ(layer->offset().x, c.offset.x) << c.name;
        EXPECT_EQ(layer->offset().y, c.offset.y) << c.name;
        EXPECT_EQ(layer->tiles(), c.tiles) << c.name;
    }
    // Only the front layer has properties, and its value is kept as the string "-3".
    EXPECT_EQ(layerAt(info, 1)->properties().getString("cc_vertexz"), "-3");
    EXPECT_TRUE(layerAt(info, 0)->properties().empty());
}

// Objects get an upward y of their bottom edge: map height in pixels - (file y + group offset) - height.
TEST_F(CCTMXMapInfoTest, ObjectsTurnTheirYUpwards) {
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithTMXFile(kFixtures + "ortho.tmx");
    ASSERT_NE(info, nullptr);
    // The map is 10 tiles of 32 pixels high, so every expected y below starts from 320.
    ASSERT_EQ(info->objectGroups()->count(), 2u);
    CCTMXObjectGroup* things = groupAt(info, 0);
    CCTMXObjectGroup* shifted = groupAt(info, 1);
    EXPECT_EQ(things->propertyNamed("kind")->asString(), "loot");
    EXPECT_EQ(shifted->positionOffset().x, 32);
    EXPECT_EQ(shifted->positionOffset().y, 64);

    struct Case {
        const platform::PlistValue* object;
        int64_t x, y;
        const char* width;
    };
    // The second group holds exactly the named door and one unnamed object, reached by index
    // instead of by name.
    ASSERT_EQ(shifted->objects().size(), 2u);
    // The unnamed object ends up at y = 320 - 364 = -44: an object reaching below the map bottom
    // gets a negative y. It has no width attribute.
    const Case cases[] = {
        {things->objectNamed("chest"), 64, 320 - 32 - 16, "32"},
        {shifted->objectNamed("door"), 32, 320 - 64 - 32, "32"},
        {&shifted->objects()[1], 42, 320 - 364, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.object, nullptr);
        EXPECT_EQ(c.object->get("x").asInteger(), c.x);
        EXPECT_EQ(c.object->get("y").asInteger(), c.y);
        EXPECT_EQ(c.object->contains("width"), c.width != nullptr);
        if (c.width) EXPECT_EQ(c.object->getString("width"), c.width);
    }
    const platform::PlistValue* chest = things->objectNamed("chest");
    EXPECT_EQ(chest->getString("type"), "box");
    EXPECT_EQ(chest->getString("gold"), "12");
    EXPECT_FALSE(shifted->objects()[1].contains("name"));
    // objectNamed searches only its own group: "door" is in the shifted group, so the first group
    // finds nothing.
    EXPECT_EQ(things->objectNamed("door"), nullptr);
}

// With tiles 32 wide, a margin of 2 and spacing of 1, three tiles need 2 + 3*32 + 2*1 + 2 = 102
// pixels. So a 100-wide image holds two per row and a 102-wide image holds three. The first GID is
// 10, so GID 13 is tile 3: with two per row it falls in column 1, row 1 at (2 + 33, 2 + 33) = (35,
// 35). With three per row it falls in column 0, row 1 at (2, 35).
TEST_F(CCTMXMapInfoTest, TileRectanglesFollowMarginAndSpacing) {
    CCTMXTilesetInfo* tileset = CCTMXTilesetInfo::tilesetInfo();
    tileset->setFirstGid(10);
    tileset->setTileSize(CGSizeMake(32, 32));
    tileset->setMargin(2);
    tileset->setSpacing(1);
    struct Case {
        float imageWidth;
        uint32_t gid;
        int perRow;
        CGRect rect;
    };
    const Case cases[] = {
        {100, 10, 2, CGRectMake(2, 2, 32, 32)},
        {100, 11, 2, CGRectMake(35, 2, 32, 32)},
        {100, 12, 2, CGRectMake(2, 35, 32, 32)},
        {100, 13, 2, CGRectMake(35, 35, 32, 32)},
        {102, 13, 3, CGRectMake(2, 35, 32, 32)},
        // Narrower than one tile, or all margin: no tile can be placed (and nothing divides by zero).
        {20, 13, 0, CGRectZero},
        {3, 10, 0, CGRectZero},
    };
    for (const Case& c : cases) {
        // Only the width matters to the row count; the height is kept at 100 for every case.
        tileset->setImageSize(CGSizeMake(c.imageWidth, 100));
        EXPECT_EQ(tileset->tilesPerRow(), c.perRow) << c.imageWidth;
        EXPECT_TRUE(CGRectEqualToRect(tileset->rectForGID(c.gid), c.rect)) << c.imageWidth << " gid " << c.gid;
    }
    // A zero tile width with zero spacing leaves a zero column pitch, and the tileset reports no
    // columns and an empty rect instead.
    tileset->setTileSize(CGSizeMake(0, 32));
    tileset->setSpacing(0);
    EXPECT_EQ(tileset->tilesPerRow(), 0);
    EXPECT_TRUE(CGRectEqualToRect(tileset->rectForGID(12), CGRectZero));
}

// The tileset file gives no first GID: the map's element does. Images stay relative to the map.
TEST_F(CCTMXMapInfoTest, ExternalTilesetIsReadFromBelowTheMap) {
    platform::LogCapture log;
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithTMXFile(kFixtures + "external.tmx");
    ASSERT_NE(info, nullptr) << log.all();
    EXPECT_EQ(info->orientation(), CCTMXOrientationIso);
    ASSERT_EQ(info->tilesets()->count(), 1u);
    CCTMXTilesetInfo* tileset = tilesetAt(info, 0);
    EXPECT_EQ(tileset->name(), "blocks");
    EXPECT_EQ(tileset->firstGid(), 5u);
    EXPECT_EQ(tileset->tileSize().width, 64);
    EXPECT_EQ(tileset->sourceImage(), kFixtures + "blocks.png");
    // First GID 5 plus tile id 1 gives the key 6.
    EXPECT_EQ(info->tileProperties().at(6).getString("hard"), "1");
    EXPECT_EQ(layerAt(info, 0)->tiles(), (std::vector<uint32_t>{5, 0, 6, 7}));
}

TEST_F(CCTMXMapInfoTest, ElementsWithoutTheirParentAreLeftOut) {
    platform::LogCapture log;
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithTMXFile(kFixtures + "orphans.tmx");
    ASSERT_NE(info, nullptr) << log.all();
    // Exactly one line for each of the four misplaced elements; the loop below checks that each
    // one is named.
    ASSERT_EQ(log.lines.size(), 4u) << log.all();
    for (const char* what : {"\"tile\" before", "\"image\" before", "\"object\" outside", "\"data\" outside"})
        EXPECT_NE(log.all().find(what), std::string::npos) << what;
    // The first warning names the map file it came from.
    EXPECT_NE(log.lines[0].find("orphans.tmx"), std::string::npos);
    // The "tile" that came before its tileset left no properties behind.
    EXPECT_TRUE(info->tileProperties().empty());
    EXPECT_EQ(tilesetAt(info, 0)->sourceImage(), kFixtures + "t.png");
    // The stray "data" after the layer did not overwrite it.
    EXPECT_EQ(layerAt(info, 0)->tiles(), (std::vector<uint32_t>{1}));
}

// Every file here yields nullptr and exactly one log line. That line contains "refused", the
// case's reason, and either the map's name or a ".tsx" tileset name.
TEST_F(CCTMXMapInfoTest, HostileFilesAreRefusedWithOneLine) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"short-base64.tmx", "holds 12 of 16 bytes"},
        {"lying-gzip-length.tmx", "does not inflate"},
        {"short-gzip.tmx", "CCTMXXMLParser: Hint failed!"},
        {"bzip2.tmx", "TMX: unsupported compression method"},
        {"csv.tmx", "TMX tile map: Only base64 and/or gzip/zlib maps are supported"},
        {"xml-tiles.tmx", "TMX tile map: Only base64 and/or gzip/zlib maps are supported"},
        {"not-base64.tmx", "does not decode as base64"},
        {"no-data.tmx", "layer \"l\" has no tile data"},
        {"huge-layer.tmx", "larger than the data size limit"},
        {"empty-layer.tmx", "has no cells"},
        {"zero-tile-size.tmx", "zero tile size"},
        {"self-tileset.tmx", "names another external tileset"},
        {"parent-tileset.tmx", "must be relative"},
        {"absolute-tileset.tmx", "must be relative"},
        {"missing-tileset.tmx", "Error parsing file"},
        {"malformed.tmx", "Error parsing file"},
        {"no-such-map.tmx", "Error parsing file"},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        EXPECT_EQ(CCTMXMapInfo::formatWithTMXFile(kFixtures + "hostile/" + c.file), nullptr) << c.file;
        // ASSERT ends the whole test at the first file that logs a different number of lines,
        // since later checks index lines[0].
        ASSERT_EQ(log.lines.size(), 1u) << c.file << "\n" << log.all();
        EXPECT_NE(log.lines[0].find("refused"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
        // Names the file at fault: the map, or the tileset file it reached.
        EXPECT_TRUE(log.lines[0].find(c.file) != std::string::npos || log.lines[0].find(".tsx") != std::string::npos)
            << log.lines[0];
    }
}

}  // namespace
}  // namespace glimward::test
