/*
 * Tests a tile layer built without a tileset on a 3x2 grid of empty cells. It checks lookups and
 * writes of GID 0, and that out-of-range positions, non-zero GIDs, addChild and use after
 * releaseMap each stop the program. emptyLayer borrows the ortho.tmx fixture as the layer's map.
 */
#include <gtest/gtest.h>

#include <string>

#include "tilemaps/CCTMXLayer.h"
#include "tilemaps/CCTMXMapInfo.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

// A layer without tiles needs no tileset and no texture, so its cell rules run without GL.
class CCTMXLayerTest : public EngineTest {
protected:
    CCTMXLayer* emptyLayer() {
        CCTMXMapInfo* map = CCTMXMapInfo::formatWithTMXFile(std::string(TEST_SOURCE_DIR) + "/fixtures/tmx/ortho.tmx");
        CCTMXLayerInfo* info = CCTMXLayerInfo::layerInfo();
        info->setName("empty");
        info->setLayerSize(CGSizeMake(3, 2));
        // Six zeros fill the 3x2 layer, one GID per cell.
        info->tiles().assign(6, 0);
        CCTMXLayer* layer = CCTMXLayer::layerWithTilesetInfo(nullptr, info, map);
        EXPECT_TRUE(layer && layer->setupTiles());
        return layer;
    }
};

TEST_F(CCTMXLayerTest, EmptyLayerAnswersForItsCells) {
    CCTMXLayer* layer = emptyLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->tileAt(ccp(2, 1)), nullptr);
    EXPECT_EQ(layer->tileGIDAt(ccp(2, 1)), 0u);
    layer->setTileGID(0, ccp(1, 1));
    layer->removeTileAt(ccp(1, 1));
    EXPECT_EQ(layer->tiles(), std::vector<uint32_t>(6, 0));
    // 3 columns times the map's 32-pixel tile width gives 96.
    EXPECT_EQ(layer->contentSizeInPixels().width, 96);
}

TEST_F(CCTMXLayerTest, CellOperationsStopOnProgrammingErrors) {
    CCTMXLayer* layer = emptyLayer();
    ASSERT_NE(layer, nullptr);
    // Columns run 0 to 2, so x 3 is one past the end.
    EXPECT_DEATH(layer->tileGIDAt(ccp(3, 0)), "TMXLayer: invalid position");
    EXPECT_DEATH(layer->tileAt(ccp(0, -1)), "TMXLayer: invalid position");
    // GID 1 is refused by this layer, which has no tileset.
    EXPECT_DEATH(layer->setTileGID(1, ccp(0, 0)), "TMXLayer: invalid gid");
    EXPECT_DEATH(layer->addChild(CCNode::node(), 0, 0),
                 "addChild: is not supported on CCTMXLayer. Instead use setTileGID:at:/tileAt:");
    // After releaseMap, even an in-range read stops the program.
    layer->releaseMap();
    EXPECT_DEATH(layer->tileGIDAt(ccp(0, 0)), "TMXLayer: the tiles map has been released");
}

}  // namespace
}  // namespace glimward::test
