#pragma once
// The node that shows a TMX map: one CCTMXLayer child per visible tile layer (z and tag = its
// index among the visible layers), plus the map's object groups and properties to query.
// A map that cannot be shown is refused whole: null and one log line naming the file and why.
#include <string>

#include "nodes/CCNode.h"
#include "tilemaps/CCTMXMapInfo.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCTMXLayer;
class CCTMXObjectGroup;

class CCTMXTiledMap : public CCNode {
public:
    // Autoreleased; null when the map is refused.
    static CCTMXTiledMap* tiledMapWithTMXFile(const std::string& tmxFile);
    ~CCTMXTiledMap() override;
    bool initWithTMXFile(const std::string& tmxFile);

    // The first layer child with that name, or null.
    CCTMXLayer* layerNamed(const std::string& layerName) const;
    // The first object group with that name, or null.
    CCTMXObjectGroup* objectGroupNamed(const std::string& groupName) const;
    const platform::PlistValue* propertyNamed(const std::string& propertyName) const;
    // The tile's properties, or null.
    const platform::PlistValue* propertiesForGID(uint32_t gid) const;

    // In tiles.
    CGSize mapSize() const { return mapSize_; }
    // In pixels.
    CGSize tileSize() const { return tileSize_; }
    int mapOrientation() const { return mapOrientation_; }
    CCArray* objectGroups() const { return objectGroups_; }
    void setObjectGroups(CCArray* groups);
    const platform::PlistValue& properties() const { return properties_; }
    void setProperties(const platform::PlistValue& properties) { properties_ = properties; }

private:
    // Null when the layer is refused (already logged).
    CCTMXLayer* parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    CCTMXTilesetInfo* tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CGSize mapSize_;
    CGSize tileSize_;
    int mapOrientation_ = CCTMXOrientationOrtho;
    CCArray* objectGroups_ = nullptr;
    platform::PlistValue properties_ = platform::PlistValue::dict();
    CCTMXTileProperties tileProperties_;
};

}  // namespace glimward
