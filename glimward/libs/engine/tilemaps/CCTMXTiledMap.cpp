/*
 * Builds the map node from a parsed CCTMXMapInfo. initWithTMXFile copies its sizes, orientation,
 * object groups and properties, then turns each visible layer record into a CCTMXLayer child
 * through parseLayer, which picks the layer's tileset with tilesetForLayer. One refused layer
 * refuses the whole map. The lookups afterwards read only what init copied or added as children.
 */
#include "tilemaps/CCTMXTiledMap.h"

#include <algorithm>

#include "tilemaps/CCTMXLayer.h"
#include "tilemaps/CCTMXObjectGroup.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

CCTMXTiledMap* CCTMXTiledMap::tiledMapWithTMXFile(const std::string& tmxFile) {
    auto* map = new CCTMXTiledMap();
    return ccAutoreleased(map, map->initWithTMXFile(tmxFile));
}

CCTMXTiledMap::~CCTMXTiledMap() {
    if (objectGroups_) objectGroups_->release();
}

bool CCTMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    NSAssert(!tmxFile.empty(), "TMXTiledMap: tmx file should not bi nil");
    if (!CCNode::init()) return false;
    setContentSize(CGSizeZero);
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::formatWithTMXFile(tmxFile);
    if (!mapInfo) return false;
    // A parse that found no tileset is refused here with its own log line, since no layer could be
    // drawn.
    if (mapInfo->tilesets()->count() == 0) {
        ccLogTMXRefusal(tmxFile, "TMXTiledMap: Map not found. Please check the filename.");
        return false;
    }
    mapSize_ = mapInfo->mapSize();
    tileSize_ = mapInfo->tileSize();
    mapOrientation_ = mapInfo->orientation();
    setObjectGroups(mapInfo->objectGroups());
    properties_ = mapInfo->properties();
    tileProperties_ = mapInfo->tileProperties();

    // index counts visible layers only: with layers A (hidden), B and C, B gets z and tag 0 and C
    // gets 1.
    int index = 0;
    for (NSObject* object : *mapInfo->layers()) {
        auto* layerInfo = static_cast<CCTMXLayerInfo*>(object);
        if (!layerInfo->visible()) continue;
        CCTMXLayer* layer = parseLayer(layerInfo, mapInfo);
        if (!layer) return false;
        addChild(layer, index, index);
        const CGSize mine = contentSize(), its = layer->contentSize();
        // The content size grows to the widest and the tallest layer, starting from the zero size
        // set above.
        setContentSize(CGSizeMake(std::max(mine.width, its.width), std::max(mine.height, its.height)));
        ++index;
    }
    return true;
}

CCTMXLayer* CCTMXTiledMap::parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    CCTMXLayer* layer = CCTMXLayer::layerWithTilesetInfo(tileset, layerInfo, mapInfo);
    return layer && layer->setupTiles() ? layer : nullptr;
}

// The last tileset that some tile of the layer reaches; none for a layer without tiles.
CCTMXTilesetInfo* CCTMXTiledMap::tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCArray* tilesets = mapInfo->tilesets();
    const std::vector<uint32_t>& tiles = layerInfo->tiles();
    // Counts down with an unsigned index; with no tilesets the body never runs. Example: tilesets
    // with firstGid 1 and 50 and layer GIDs {0, 3, 7}: no GID reaches 50, so the tileset at index
    // 0 is returned.
    for (uint32_t i = tilesets->count(); i-- > 0;) {
        auto* tileset = static_cast<CCTMXTilesetInfo*>(tilesets->objectAtIndex(i));
        for (uint32_t gid : tiles)
            if (gid != 0 && gid >= tileset->firstGid()) return tileset;
    }
    return nullptr;
}

CCTMXLayer* CCTMXTiledMap::layerNamed(const std::string& layerName) const {
    if (!children()) return nullptr;
    for (NSObject* object : *children()) {
        // dynamic_cast because children may hold nodes other than layers; those are passed over.
        auto* layer = dynamic_cast<CCTMXLayer*>(object);
        if (layer && layer->layerName() == layerName) return layer;
    }
    return nullptr;
}

CCTMXObjectGroup* CCTMXTiledMap::objectGroupNamed(const std::string& groupName) const {
    if (!objectGroups_) return nullptr;
    for (NSObject* object : *objectGroups_) {
        auto* group = static_cast<CCTMXObjectGroup*>(object);
        if (group->groupName() == groupName) return group;
    }
    return nullptr;
}

const platform::PlistValue* CCTMXTiledMap::propertyNamed(const std::string& propertyName) const {
    return properties_.find(propertyName);
}

const platform::PlistValue* CCTMXTiledMap::propertiesForGID(uint32_t gid) const {
    auto found = tileProperties_.find(gid);
    return found == tileProperties_.end() ? nullptr : &found->second;
}

void CCTMXTiledMap::setObjectGroups(CCArray* groups) {
    // Retain before release, so that passing the array already held does not free it.
    if (groups) groups->retain();
    if (objectGroups_) objectGroups_->release();
    objectGroups_ = groups;
}

}  // namespace glimward
