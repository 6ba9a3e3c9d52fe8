/*
 * Checks TMX tiled maps drawn through GL at content scale 1 and 2. Each test writes a tileset PNG
 * and a TMX text built by tmxMap and tmxTileset into the bundle, then loads it with
 * tiledMapWithTMXFile. It checks the layer children, atlas quads, tile sprites, cell positions,
 * vertex z, refusal log lines and drawn pixel colours. SetUp opens the surface at the parameter's
 * scale. show() loads a map, adds it to the scene and draws one frame, and cell() reads back a
 * cell's centre pixel.
 */
#include <cstring>
#include <string>
#include <vector>

#include "sprites/CCSprite.h"
#include "tilemaps/CCTMXLayer.h"
#include "tilemaps/CCTMXObjectGroup.h"
#include "tilemaps/CCTMXTiledMap.h"
#include "textures/CCTextureAtlas.h"
#include "platform/LogCapture.h"
#include "SpriteGLTest.h"
#include "TmxFiles.h"

namespace glimward::test {
namespace {

// Maps of 4 x 4 cells of 16 pixels fill the 64 x 64 surface. The tileset image holds four
// 16-pixel tiles, two per row: GID 1 red, 2 green, 3 blue, 4 white.
class CCTMXTiledMapGLTest : public SpriteGLTest, public ::testing::WithParamInterface<int> {
protected:
    // Every test starts with the surface already open, so no test calls open itself.
    void SetUp() override { ASSERT_TRUE(open(GetParam())); }

    // The tile index comes from the 16-pixel block the pixel falls in. For example, (20, 5) gives
    // 0 * 2 + 1 = 1, which is green (GID 2), and (5, 20) gives 1 * 2 + 0 = 2, which is blue (GID
    // 3).
    static platform::Rgba tileColour(int x, int y) {
        const platform::Rgba colours[4] = {kRed, kGreen, kBlue, kWhite};
        return colours[(y / 16) * 2 + x / 16];
    }
    // Returns the name so it can be passed straight into tmxTileset.
    std::string tilesetImage(const std::string& name = "tiles.png") {
        bundlePng(name, picture(32, 32, tileColour));
        return name;
    }
    // The map file's path, with the standard tileset.
    std::string mapFile(const std::vector<TmxLayer>& layers, const std::string& orientation = "orthogonal") {
        // Builds a 4 x 4 map of 16 x 16 tiles whose single tileset starts at GID 1.
        return bundleFile("map.tmx", tmxMap(orientation, 4, 4, 16, 16, tmxTileset(1, 16, 16, tilesetImage()), layers));
    }
    CCTMXTiledMap* show(const std::string& file) {
        CCTMXTiledMap* map = CCTMXTiledMap::tiledMapWithTMXFile(file);
        // A null map is not added, but a frame is still drawn and null is returned for the caller
        // to assert on.
        if (map) scene()->addChild(map);
        drawFrame();
        return map;
    }
    // The colour at the centre of cell (x, y) of a 4 x 4 orthogonal map, y from the top.
    platform::Rgba cell(int x, int y) { return pixel(x * 16 + 8, (3 - y) * 16 + 8); }

    // GIDs named after their colour; they follow the order in tileColour.
    static constexpr uint32_t R = 1, G = 2, B = 3, W = 4;
};

TEST_P(CCTMXTiledMapGLTest, VisibleLayersDrawEveryCellWithoutMakingSprites) {
    const std::vector<uint32_t> ground = {R, G, B, W,  //
                                          0, 0, 0, 0,  //
                                          0, W, 0, 0,  //
                                          B, 0, 0, R};
    // The hidden layer carries visible="0". The test expects it to become no child at all, so
    // layerNamed finds nothing for it.
    CCTMXTiledMap* map = show(mapFile({{"ground", 4, 4, ground},
                                       {"hidden", 4, 4, std::vector<uint32_t>(16, G), "visible=\"0\""}}));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->children()->count(), 1u);
    auto* layer = static_cast<CCTMXLayer*>(map->children()->objectAtIndex(0));
    EXPECT_EQ(layer->tag(), 0);
    EXPECT_EQ(map->layerNamed("ground"), layer);
    EXPECT_EQ(map->layerNamed("hidden"), nullptr);
    // The content size is in points, so multiplying by the scale gives the 64-pixel width at both
    // scales.
    EXPECT_EQ(map->contentSize().width * GetParam(), 64);
    EXPECT_EQ(layer->contentSizeInPixels().height, 64);
    EXPECT_EQ(layer->tiles(), ground);
    // ground has 7 non-zero GIDs (R, G, B, W, W, B, R). Each gets one quad, and no sprite children
    // are made.
    EXPECT_EQ(layer->textureAtlas()->totalQuads(), 7u);
    EXPECT_TRUE(!layer->children() || layer->children()->count() == 0);

    // Index 0 is an empty cell, which shows the black background.
    const platform::Rgba colourOf[5] = {kBlack, kRed, kGreen, kBlue, kWhite};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(sameColour(cell(x, y), colourOf[ground[x + y * 4]])) << "cell " << x << "," << y;
}

TEST_P(CCTMXTiledMapGLTest, CellsArePlacedByOrientation) {
    struct Case {
        const char* orientation;
        int width, height, tileWidth, tileHeight;
        CGPoint cell, position;
    };
    // Orthogonal rows count from the top: cell (0, 0) of a 10-row map of 32-pixel tiles sits at y
    // = 9 * 32 = 288, and row 9 sits at y = 0.
    const Case cases[] = {
        {"orthogonal", 10, 10, 32, 32, {0, 0}, {0, 288}},
        {"orthogonal", 10, 10, 32, 32, {3, 9}, {96, 0}},
        {"isometric", 4, 4, 64, 32, {0, 0}, {96, 96}},
        {"isometric", 4, 4, 64, 32, {3, 1}, {160, 32}},
        {"hexagonal", 4, 4, 32, 32, {0, 0}, {0, 96}},
        {"hexagonal", 4, 4, 32, 32, {1, 2}, {24, 16}},
    };
    bundlePng("big.png", picture(64, 64, [](int, int) { return kRed; }));
    for (const Case& c : cases) {
        std::vector<uint32_t> gids(size_t(c.width * c.height), 0);
        // Only the first cell holds a tile. positionAt is still asked about other, empty cells.
        gids[0] = 1;
        const std::string file = bundleFile(
            "placed.tmx", tmxMap(c.orientation, c.width, c.height, c.tileWidth, c.tileHeight,
                                 tmxTileset(1, c.tileWidth, c.tileHeight, "big.png"), {{"l", c.width, c.height, gids}}));
        CCTMXTiledMap* map = CCTMXTiledMap::tiledMapWithTMXFile(file);
        ASSERT_NE(map, nullptr) << c.orientation;
        CGPoint at = map->layerNamed("l")->positionAt(c.cell);
        EXPECT_EQ(at.x, c.position.x) << c.orientation << " " << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(at.y, c.position.y) << c.orientation << " " << c.cell.x << "," << c.cell.y;
    }
}

// Cells (0, 0) and (2, 0) hold sprites; filling (1, 0) between them puts its quad between theirs.
TEST_P(CCTMXTiledMapGLTest, ChangingCellsKeepsQuadsAndSpritesInCellOrder) {
    // The layer starts with red at (0, 0), green at (2, 0) and blue at (3, 3), which makes 3
    // quads.
    CCTMXTiledMap* map = show(mapFile({{"l", 4, 4, {R, 0, G, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, B}}}));
    ASSERT_NE(map, nullptr);
    CCTMXLayer* layer = map->layerNamed("l");
    CCTextureAtlas* atlas = layer->textureAtlas();
    // tileAt makes a sprite for a filled cell and returns the same sprite on later calls; an empty
    // cell gives null. Atlas indices follow cell order.
    CCSprite* first = layer->tileAt(ccp(0, 0));
    CCSprite* third = layer->tileAt(ccp(2, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(layer->tileAt(ccp(0, 0)), first);
    EXPECT_EQ(layer->tileAt(ccp(1, 0)), nullptr);
    EXPECT_EQ(first->atlasIndex(), 0u);
    EXPECT_EQ(third->atlasIndex(), 1u);
    EXPECT_EQ(layer->children()->count(), 2u);

    // No change: the same GID, or emptying an empty cell.
    std::vector<ccV3F_C4B_T2F_Quad> before(atlas->quads(), atlas->quads() + atlas->totalQuads());
    // Setting a cell to the GID it already has, or emptying an empty cell, must leave every quad
    // byte unchanged.
    layer->setTileGID(G, ccp(2, 0));
    layer->setTileGID(0, ccp(1, 1));
    ASSERT_EQ(atlas->totalQuads(), 3u);
    EXPECT_EQ(std::memcmp(before.data(), atlas->quads(), before.size() * sizeof(before[0])), 0);

    // The new quad goes in at index 1, between the two sprites' quads, so the third cell's sprite
    // moves to index 2.
    layer->setTileGID(W, ccp(1, 0));
    EXPECT_EQ(atlas->totalQuads(), 4u);
    EXPECT_EQ(first->atlasIndex(), 0u);
    EXPECT_EQ(third->atlasIndex(), 2u);
    EXPECT_EQ(layer->tileGIDAt(ccp(1, 0)), W);
    // A cell with a sprite changes the sprite; one without rewrites its quad.
    layer->setTileGID(B, ccp(0, 0));
    // Cell (3, 3) has no sprite, so only its quad is rewritten, to red.
    layer->setTileGID(R, ccp(3, 3));
    drawFrame();
    struct Expect {
        int x, y;
        platform::Rgba colour;
    };
    for (const Expect& e : {Expect{0, 0, kBlue}, {1, 0, kWhite}, {2, 0, kGreen}, {3, 3, kRed}, {1, 1, kBlack}})
        EXPECT_TRUE(sameColour(cell(e.x, e.y), e.colour)) << e.x << "," << e.y;

    // Removing the cell without a sprite moves the later sprite's quad down with it.
    layer->removeTileAt(ccp(1, 0));
    EXPECT_EQ(third->atlasIndex(), 1u);
    // Removing a cell that has a sprite also removes the sprite from the layer's children. The two
    // quads left belong to (2, 0) and (3, 3).
    layer->removeTileAt(ccp(0, 0));
    EXPECT_EQ(layer->children()->count(), 1u);
    EXPECT_EQ(third->atlasIndex(), 0u);
    EXPECT_EQ(atlas->totalQuads(), 2u);
    drawFrame();
    for (const Expect& e : {Expect{0, 0, kBlack}, {1, 0, kBlack}, {2, 0, kGreen}, {3, 3, kRed}})
        EXPECT_TRUE(sameColour(cell(e.x, e.y), e.colour)) << e.x << "," << e.y;

    // A tile sprite moves its cell's quad.
    third->setPositionInPixels(ccp(16, 32));
    drawFrame();
    // Pixel position (16, 32) is column 1 and row 3 - 2 = 1 counted from the top, so the green
    // quad now shows in cell (1, 1) and its old cell is black.
    EXPECT_TRUE(sameColour(cell(1, 1), kGreen));
    EXPECT_TRUE(sameColour(cell(2, 0), kBlack));
}

TEST_P(CCTMXTiledMapGLTest, OpacityAndAlphaTestShapeWhatTilesShow) {
    // Tile 1 is a faint red (alpha 64); with automatic vertex z the alpha test drops it.
    bundlePng("faint.png", picture(16, 16, [](int, int) { return platform::Rgba{255, 0, 0, 64}; }));
    struct Case {
        const char* attributes;
        const char* properties;
        int red;  // over black, premultiplied
    };
    // Alpha 64 over black gives red 64, and opacity 0.5 halves it to 32. With an alpha threshold
    // of 0.5, 64/255 (about 0.25) is dropped, giving 0. A threshold of 0.1 keeps the tile.
    const Case cases[] = {
        {"", "", 64},
        {"opacity=\"0.5\"", "", 32},
        {"", "<property name=\"cc_vertexz\" value=\"automatic\"/><property name=\"cc_alpha_func\" value=\"0.5\"/>", 0},
        {"", "<property name=\"cc_vertexz\" value=\"automatic\"/><property name=\"cc_alpha_func\" value=\"0.1\"/>", 64},
    };
    for (const Case& c : cases) {
        const std::string file = bundleFile(
            "faint.tmx", tmxMap("orthogonal", 4, 4, 16, 16, tmxTileset(1, 16, 16, "faint.png"),
                                {{"l", 4, 4, std::vector<uint32_t>(16, 1), c.attributes, c.properties}}));
        CCTMXTiledMap* map = show(file);
        ASSERT_NE(map, nullptr) << c.properties;
        // A tolerance of 2 allows for rounding in blending.
        EXPECT_NEAR(cell(1, 1)[0], c.red, 2) << c.attributes << c.properties;
        // The map is removed after each case so the next case draws alone.
        scene()->removeChild(map, true);
    }
}

TEST_P(CCTMXTiledMapGLTest, VertexZComesFromTheLayerProperty) {
    struct Case {
        const char* value;
        CGPoint cell;
        float vertexZ;
    };
    // The automatic values in this table are minus (4 minus the cell's y): -4 at y 0 and -2 at y
    // 2.
    const Case cases[] = {{"-3", {1, 2}, -3}, {"automatic", {1, 2}, -(4 - 2)}, {"automatic", {0, 0}, -4}};
    for (const Case& c : cases) {
        const std::string property = std::string("<property name=\"cc_vertexz\" value=\"") + c.value + "\"/>";
        CCTMXTiledMap* map = CCTMXTiledMap::tiledMapWithTMXFile(mapFile({{"l", 4, 4, std::vector<uint32_t>(16, R), "", property}}));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->layerNamed("l")->tileAt(c.cell)->vertexZ(), c.vertexZ) << c.value;
    }
}

TEST_P(CCTMXTiledMapGLTest, MapsThatCannotBeShownAreRefusedWithOneLine) {
    // 8 pixels wide, which is narrower than one 16-pixel tile.
    bundlePng("narrow.png", picture(8, 32, [](int, int) { return kRed; }));
    const std::string tileset = tmxTileset(1, 16, 16, tilesetImage());
    const std::vector<uint32_t> ones(16, 1);
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
        size_t lines = 1;  // the image loader says on its own that it cannot read a file
    };
    // For each case the load must return null. The last log line must name the file after "TMX map
    // refused: " and contain the reason. The no-image case expects 2 lines, and two-tilesets uses
    // GIDs 1 and 5 from separate tilesets in one layer.
    const Case cases[] = {
        {"narrow", tmxMap("orthogonal", 4, 4, 16, 16, tmxTileset(1, 16, 16, "narrow.png"), {{"l", 4, 4, ones}}),
         "narrower than one tile"},
        {"no-image", tmxMap("orthogonal", 4, 4, 16, 16, tmxTileset(1, 16, 16, "gone.png"), {{"l", 4, 4, ones}}),
         "gives no texture", 2},
        {"two-tilesets",
         tmxMap("orthogonal", 4, 4, 16, 16, tileset + tmxTileset(5, 16, 16, "tiles.png"),
                {{"l", 4, 4, {1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}),
         "TMX: Only 1 tilset per layer is supported"},
        {"hex-offset", tmxMap("hexagonal", 4, 4, 16, 16, tileset, {{"l", 4, 4, ones, "x=\"1\""}}),
         "offset for hexagonal map not implemented yet"},
        {"hex-vertexz",
         tmxMap("hexagonal", 4, 4, 16, 16, tileset,
                {{"l", 4, 4, ones, "", "<property name=\"cc_vertexz\" value=\"automatic\"/>"}}),
         "TMX Hexa zOrder not supported"},
        {"no-tileset", tmxMap("orthogonal", 4, 4, 16, 16, "", {{"l", 4, 4, std::vector<uint32_t>(16, 0)}}),
         "TMXTiledMap: Map not found. Please check the filename."},
    };
    for (const Case& c : cases) {
        const std::string file = bundleFile(std::string(c.name) + ".tmx", c.text);
        platform::LogCapture log;
        EXPECT_EQ(CCTMXTiledMap::tiledMapWithTMXFile(file), nullptr) << c.name;
        ASSERT_EQ(log.lines.size(), c.lines) << c.name << "\n" << log.all();
        // The refusal is the last line; any loader line comes before it.
        const std::string& refusal = log.lines.back();
        EXPECT_NE(refusal.find("TMX map refused: " + file), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
    }
}

// A layer without tiles gets no tileset and draws nothing; the map's other data is there to query.
TEST_P(CCTMXTiledMapGLTest, EmptyLayersAndMapDataAreKept) {
    std::vector<uint32_t> oneGreen(16, 0);
    // Index 1 + 1 * 4 = 5 is cell (1, 1), the only green cell.
    oneGreen[1 + 1 * 4] = G;
    const std::string text =
        tmxMap("orthogonal", 4, 4, 16, 16,
               " <properties><property name=\"music\" value=\"cave\"/></properties>\n" +
                   tmxTileset(1, 16, 16, tilesetImage()),
               {{"empty", 4, 4, std::vector<uint32_t>(16, 0)}, {"one", 4, 4, oneGreen}});
    // The final 7 characters of the map text are replaced by an object group followed by a closing
    // map tag.
    const std::string withGroup =
        text.substr(0, text.size() - 7) +
        " <objectgroup name=\"spawns\"><object name=\"hero\" x=\"16\" y=\"0\" height=\"16\"/></objectgroup>\n</map>\n";
    CCTMXTiledMap* map = show(bundleFile("data.tmx", withGroup));
    ASSERT_NE(map, nullptr);
    // The empty layer is still a child but gets no tileset. Tags follow layer order, so "one" gets
    // tag 1.
    EXPECT_EQ(map->children()->count(), 2u);
    EXPECT_EQ(map->layerNamed("empty")->tileset(), nullptr);
    EXPECT_EQ(map->layerNamed("one")->tag(), 1);
    EXPECT_EQ(map->propertyNamed("music")->asString(), "cave");
    // GID 2 has no tile properties, so the lookup gives null.
    EXPECT_EQ(map->propertiesForGID(2), nullptr);
    ASSERT_NE(map->objectGroupNamed("spawns"), nullptr);
    // The stored y is measured from the map's bottom: 64 - 0 - 16 = 48 for an object at y 0 with
    // height 16.
    EXPECT_EQ(map->objectGroupNamed("spawns")->objectNamed("hero")->get("y").asInteger(), 64 - 16);
    EXPECT_TRUE(sameColour(cell(1, 1), kGreen));
    EXPECT_TRUE(sameColour(cell(0, 0), kBlack));
}

// Maps are drawn in pixels whatever the content scale.
INSTANTIATE_TEST_SUITE_P(ContentScale, CCTMXTiledMapGLTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace glimward::test
