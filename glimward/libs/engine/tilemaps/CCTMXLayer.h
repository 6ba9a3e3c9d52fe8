#pragma once
// One tile layer of a TMX map: a sprite batch node holding one quad per non-empty cell, written
// through a single reusable sprite, so a large layer costs no node per tile. A cell becomes a
// real sprite only when asked for with tileAt. The layer draws whenever it holds quads.
// Cells are (x, y) in tiles, y counted downwards from the top row; positions are in pixels.
// Layer properties "cc_vertexz" ("automatic", or a fixed integer) and "cc_alpha_func" (the
// alpha-test threshold used with automatic vertex z) are read when the tiles are set up.
#include <cstdint>
#include <string>
#include <vector>

#include "sprites/CCSpriteBatchNode.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCSprite;
class CCTMXLayerInfo;
class CCTMXMapInfo;
class CCTMXTilesetInfo;

class CCTMXLayer : public CCSpriteBatchNode {
public:
    // Autoreleased; null (with one log line) when the layer cannot be made. The tileset may be
    // null for a layer without tiles; the tile array is taken over from the layer record.
    static CCTMXLayer* layerWithTilesetInfo(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    ~CCTMXLayer() override;
    bool initWithTilesetInfo(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    // Fills the atlas from the tile array; once, after creation. False (with one log line) when
    // the layer cannot be drawn: tiles from more than one tileset, a tileset image narrower than
    // a tile, more tiles than one atlas holds, or automatic vertex z on a hexagonal map.
    bool setupTiles();
    // Frees the tile and index arrays; cell queries and changes are programming errors afterwards.
    void releaseMap();

    // The cell's sprite, made on first request; null for an empty cell.
    CCSprite* tileAt(CGPoint pos);
    // 0 for an empty cell.
    uint32_t tileGIDAt(CGPoint pos) const;
    // 0 removes the cell's tile; otherwise the GID must be from this layer's tileset.
    void setTileGID(uint32_t gid, CGPoint pos);
    void removeTileAt(CGPoint pos);
    // The cell's lower-left corner in pixels.
    CGPoint positionAt(CGPoint pos) const;
    const platform::PlistValue* propertyNamed(const std::string& name) const;

    // Refused: tiles come and go through setTileGID and tileAt.
    using CCSpriteBatchNode::addChild;
    void addChild(CCNode* child, int z, int tag) override;
    // Removes a tile sprite and empties its cell.
    void removeChild(CCNode* child, bool cleanup) override;
    void draw() override;

    // ---- properties ----
    const std::string& layerName() const { return layerName_; }
    void setLayerName(const std::string& name) { layerName_ = name; }
    CGSize layerSize() const { return layerSize_; }
    CGSize mapTileSize() const { return mapTileSize_; }
    // width x height GIDs, top row first; empty after releaseMap.
    const std::vector<uint32_t>& tiles() const { return tiles_; }
    CCTMXTilesetInfo* tileset() const { return tileset_; }
    int layerOrientation() const { return layerOrientation_; }
    void setLayerOrientation(int orientation) { layerOrientation_ = orientation; }
    platform::PlistValue& properties() { return properties_; }
    const platform::PlistValue& properties() const { return properties_; }
    uint8_t opacity() const { return opacity_; }
    uint32_t minGID() const { return minGID_; }
    uint32_t maxGID() const { return maxGID_; }
    bool useAutomaticVertexZ() const { return useAutomaticVertexZ_; }
    int vertexZvalue() const { return vertexZvalue_; }
    float alphaFuncValue() const { return alphaFuncValue_; }

private:
    CCSprite* appendTileForGID(uint32_t gid, CGPoint pos);
    CCSprite* insertTileForGID(uint32_t gid, CGPoint pos);
    CCSprite* updateTileForGID(uint32_t gid, CGPoint pos);
    // The reusable sprite set up to write the quad of cell pos showing gid.
    void setupReusedTile(uint32_t gid, CGPoint pos);
    uint32_t atlasIndexForExistantZ(uint32_t z) const;
    uint32_t atlasIndexForNewZ(uint32_t z) const;
    // Moves the atlas index of every tile sprite at or after `from` by `delta`.
    void shiftSpriteIndices(uint32_t from, int delta);
    bool calculateLayerOffset(CGPoint offset, CGPoint& positionInPixels) const;
    CGPoint positionForOrthoAt(CGPoint pos) const;
    CGPoint positionForIsoAt(CGPoint pos) const;
    CGPoint positionForHexAt(CGPoint pos) const;
    int vertexZForPos(CGPoint pos) const;
    bool parseInternalProperties();
    // The cell index of pos, after the checks every cell operation makes.
    uint32_t cellIndex(CGPoint pos) const;
    bool refuse(const std::string& reason) const;

    std::string layerName_;
    CGSize layerSize_;
    CGSize mapTileSize_;
    std::vector<uint32_t> tiles_;
    bool mapReleased_ = false;
    CCTMXTilesetInfo* tileset_ = nullptr;
    int layerOrientation_ = 0;
    platform::PlistValue properties_ = platform::PlistValue::dict();
    uint8_t opacity_ = 255;
    uint32_t minGID_ = 0;
    uint32_t maxGID_ = 0;
    int vertexZvalue_ = 0;
    bool useAutomaticVertexZ_ = false;
    float alphaFuncValue_ = 0;
    CCSprite* reusedTile_ = nullptr;
    // Cell indices of the quads in the atlas, ascending; a quad's atlas index is its position here.
    std::vector<uint32_t> atlasIndexArray_;
    // For log lines.
    std::string mapFilename_;
};

}  // namespace glimward
