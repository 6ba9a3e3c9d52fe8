/*
 * Builds a tile map layer as a sprite batch over one tileset texture, with one atlas quad for each
 * nonzero gid in tiles_. atlasIndexArray_ maps each atlas position to its cell index and is kept
 * sorted, so quads follow cell order and cells are found by binary search. Quads are written
 * through one reusable sprite; tileAt turns a cell's quad into a real child tagged with the cell
 * index, and edits check for such a child first. setupTiles needs the texture and tileset that
 * init sets; releaseMap empties both arrays, and later cell lookups assert.
 */
#include "tilemaps/CCTMXLayer.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sprites/CCSprite.h"
#include "tilemaps/CCTMXMapInfo.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {

// Cells are placed in the map file's pixels, so a tile keeps the file pixel size of its rectangle:
// a standard tileset on a double-resolution screen is measured at twice that (filePixelScale).
void keepPixelSize(CCSprite* tile, const CCTexture2D* texture) { tile->setScale(1.0f / texture->filePixelScale()); }

// The tile's rectangle in the texture's pixels.
CGRect tileRect(const CCTMXTilesetInfo* tileset, const CCTexture2D* texture, uint32_t gid) {
    // rectForGID gives file pixels; at filePixelScale 2 a 32-pixel tile becomes 64 texture pixels.
    const CGRect rect = tileset->rectForGID(gid);
    const float scale = texture->filePixelScale();
    return CGRectMake(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
}

}  // namespace

CCTMXLayer* CCTMXLayer::layerWithTilesetInfo(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo,
                                             CCTMXMapInfo* mapInfo) {
    auto* layer = new CCTMXLayer();
    return ccAutoreleased(layer, layer->initWithTilesetInfo(tileset, layerInfo, mapInfo));
}

// The layer holds one reference to the tileset and one to the reusable sprite.
CCTMXLayer::~CCTMXLayer() {
    if (tileset_) tileset_->release();
    if (reusedTile_) reusedTile_->release();
}

bool CCTMXLayer::initWithTilesetInfo(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    mapFilename_ = mapInfo->filename();
    layerName_ = layerInfo->name();
    const CGSize size = layerInfo->layerSize();
    CCTexture2D* texture = nullptr;
    if (tileset) {
        // Taken from the shared cache, so layers that use one image share its texture.
        texture = CCTextureCache::sharedTextureCache()->addImage(tileset->sourceImage());
        if (!texture) return refuse("tileset image " + tileset->sourceImage() + " gives no texture");
    }
    // Starting capacity assumes 35% of cells are filled, plus one, capped at the atlas maximum;
    // computed in double so large layers cannot overflow. Example: 100 x 50 cells gives 1751.
    const double wanted = std::trunc(double(size.width) * size.height * 0.35 + 1);
    const unsigned capacity = unsigned(std::min<double>(wanted, CCTextureAtlas::kMaxCapacity));
    // A layer without tiles has no texture, so no atlas either; it draws nothing.
    const bool made = texture ? initWithTexture(texture, capacity) : CCNode::init();
    if (!made) return refuse("no texture atlas for the layer");

    layerSize_ = size;
    // The tiles are moved out, which leaves layerInfo's list moved-from.
    tiles_ = std::move(layerInfo->tiles());
    // Starting values only; setupTiles widens them over the nonzero cells.
    minGID_ = layerInfo->minGID();
    maxGID_ = layerInfo->maxGID();
    opacity_ = layerInfo->opacity();
    properties_ = layerInfo->properties();
    tileset_ = tileset;
    if (tileset_) tileset_->retain();
    mapTileSize_ = mapInfo->tileSize();
    layerOrientation_ = mapInfo->orientation();

    CGPoint offset;
    // Only a hexagonal map with a nonzero offset is refused.
    if (!calculateLayerOffset(layerInfo->offset(), offset)) return refuse("offset for hexagonal map not implemented yet");
    setPositionInPixels(offset);
    atlasIndexArray_.reserve(std::max<size_t>(1, tiles_.size()));
    // Example: 30 x 20 tiles of 32 x 32 pixels gives 960 x 640.
    setContentSizeInPixels(CGSizeMake(layerSize_.width * mapTileSize_.width, layerSize_.height * mapTileSize_.height));
    // Defaults; parseInternalProperties overrides them from the layer properties during
    // setupTiles.
    useAutomaticVertexZ_ = false;
    vertexZvalue_ = 0;
    alphaFuncValue_ = 0;
    return true;
}

bool CCTMXLayer::setupTiles() {
    // A layer without a tileset has no tiles to place.
    if (!tileset_) return true;
    CCTexture2D* texture = this->texture();
    const CGSize measured = texture->contentSizeInPixels();
    // The image size is stored in file pixels: a measured 1024 at filePixelScale 2 is stored as
    // 512.
    tileset_->setImageSize(CGSizeMake(measured.width / texture->filePixelScale(), measured.height / texture->filePixelScale()));
    if (tileset_->tilesPerRow() == 0) return refuse("tileset image " + tileset_->sourceImage() + " is narrower than one tile");
    // Nearest filtering and edge clamping keep a tile from sampling the tiles next to it in the
    // sheet.
    ccTexParams nearest{GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    texture->setTexParameters(nearest);
    if (!parseInternalProperties()) return false;

    uint32_t count = 0;
    for (uint32_t gid : tiles_) {
        if (gid == 0) continue;
        ++count;
        minGID_ = std::min(minGID_, gid);
        maxGID_ = std::max(maxGID_, gid);
    }
    if (count > CCTextureAtlas::kMaxCapacity)
        return refuse("layer \"" + layerName_ + "\" has more tiles than one atlas holds");
    // A layer draws from one texture: every tile must come from its tileset.
    if (count > 0 && (maxGID_ < tileset_->firstGid() || minGID_ < tileset_->firstGid()))
        return refuse("TMX: Only 1 tilset per layer is supported");

    const int width = int(layerSize_.width), height = int(layerSize_.height);
    // Cells are visited in row order, so their indices x + y * width rise steadily and
    // appendTileForGID keeps atlasIndexArray_ sorted.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t gid = tiles_[size_t(x) + size_t(y) * width];
            if (gid != 0) appendTileForGID(gid, CGPointMake(float(x), float(y)));
        }
    return true;
}

bool CCTMXLayer::parseInternalProperties() {
    // "automatic" turns on per-cell z; any other value is read as one fixed z.
    if (const platform::PlistValue* vertexZ = properties_.find("cc_vertexz")) {
        if (vertexZ->asString() == "automatic")
            useAutomaticVertexZ_ = true;
        else
            vertexZvalue_ = vertexZ->asInt();
    }
    if (const platform::PlistValue* alpha = properties_.find("cc_alpha_func")) alphaFuncValue_ = alpha->asFloat();
    // Automatic z is accepted only for orthogonal and isometric maps, the two that vertexZForPos
    // has a rule for.
    if (!useAutomaticVertexZ_ || layerOrientation_ == CCTMXOrientationOrtho || layerOrientation_ == CCTMXOrientationIso)
        return true;
    return refuse(layerOrientation_ == CCTMXOrientationHex ? "TMX Hexa zOrder not supported" : "TMX invalid value");
}

// Swapping in empty vectors frees their memory, unlike clear. The atlas quads stay, so the layer
// still draws.
void CCTMXLayer::releaseMap() {
    tiles_ = std::vector<uint32_t>();
    atlasIndexArray_ = std::vector<uint32_t>();
    mapReleased_ = true;
}

// ---- cells ----

uint32_t CCTMXLayer::cellIndex(CGPoint pos) const {
    // Row-major index: cell (3, 2) in a 10-wide layer is 23. Fractional positions are truncated.
    NSAssert(pos.x < layerSize_.width && pos.y < layerSize_.height && pos.x >= 0 && pos.y >= 0,
             "TMXLayer: invalid position");
    NSAssert(!mapReleased_ && !tiles_.empty(), "TMXLayer: the tiles map has been released");
    return uint32_t(pos.x) + uint32_t(pos.y) * uint32_t(layerSize_.width);
}

uint32_t CCTMXLayer::tileGIDAt(CGPoint pos) const { return tiles_[cellIndex(pos)]; }

CCSprite* CCTMXLayer::tileAt(CGPoint pos) {
    const uint32_t z = cellIndex(pos);
    const uint32_t gid = tiles_[z];
    if (gid == 0) return nullptr;
    // The tag is the cell index, so a second call returns the same sprite.
    if (CCNode* existing = getChildByTag(int(z))) return static_cast<CCSprite*>(existing);
    auto* tile = new CCSprite();
    tile->initWithBatchNodeRectInPixels(this, tileRect(tileset_, texture(), gid));
    keepPixelSize(tile, texture());
    tile->setPositionInPixels(positionAt(pos));
    tile->setVertexZ(float(vertexZForPos(pos)));
    tile->setAnchorPoint(CGPointZero);
    tile->setOpacity(opacity_);
    // The sprite takes over the quad the cell already has.
    addSpriteWithoutQuad(tile, atlasIndexForExistantZ(z), int(z));
    // The batch holds the sprite now; this drops the reference from new.
    tile->release();
    return tile;
}

void CCTMXLayer::setTileGID(uint32_t gid, CGPoint pos) {
    const uint32_t z = cellIndex(pos);
    NSAssert(gid == 0 || (tileset_ && gid >= tileset_->firstGid()), "TMXLayer: invalid gid");
    const uint32_t current = tiles_[z];
    if (gid == current) return;
    if (gid == 0) {
        removeTileAt(pos);
    } else if (current == 0) {
        insertTileForGID(gid, pos);
    } else if (auto* sprite = static_cast<CCSprite*>(getChildByTag(int(z)))) {
        const CGRect rect = tileRect(tileset_, texture(), gid);
        sprite->setTextureRectInPixels(rect, false, rect.size);
        tiles_[z] = gid;
    } else {
        // Otherwise the existing quad is rewritten in place.
        updateTileForGID(gid, pos);
    }
}

void CCTMXLayer::removeTileAt(CGPoint pos) {
    const uint32_t z = cellIndex(pos);
    if (tiles_[z] == 0) return;
    // The atlas index is found before the cell is cleared; erasing it keeps atlasIndexArray_ in
    // step with the quads.
    const uint32_t atlasIndex = atlasIndexForExistantZ(z);
    tiles_[z] = 0;
    atlasIndexArray_.erase(atlasIndexArray_.begin() + atlasIndex);
    if (CCNode* sprite = getChildByTag(int(z))) {
        // The batch removes the sprite's quad with it.
        CCSpriteBatchNode::removeChild(sprite, true);
    } else {
        textureAtlas()->removeQuadAtIndex(atlasIndex);
        // Later quads move down by one, so child sprites at or above the index must follow.
        shiftSpriteIndices(atlasIndex, -1);
    }
}

void CCTMXLayer::addChild(CCNode*, int, int) {
    NSAssert(false, "addChild: is not supported on CCTMXLayer. Instead use setTileGID:at:/tileAt:");
}

void CCTMXLayer::removeChild(CCNode* child, bool cleanup) {
    if (!child) return;
    NSAssert(children() && children()->containsObject(child), "Tile does not belong to TMXLayer");
    auto* sprite = static_cast<CCSprite*>(child);
    const uint32_t atlasIndex = sprite->atlasIndex();
    // The sprite's atlas index leads through atlasIndexArray_ to its cell, which is cleared.
    tiles_[atlasIndexArray_[atlasIndex]] = 0;
    atlasIndexArray_.erase(atlasIndexArray_.begin() + atlasIndex);
    CCSpriteBatchNode::removeChild(sprite, cleanup);
}

// ---- writing quads through the reusable sprite ----

void CCTMXLayer::setupReusedTile(uint32_t gid, CGPoint pos) {
    const CGRect rect = tileRect(tileset_, texture(), gid);
    // Made once and set up again for every write; the layer owns it.
    if (!reusedTile_) reusedTile_ = new CCSprite();
    reusedTile_->initWithBatchNodeRectInPixels(this, rect);
    keepPixelSize(reusedTile_, texture());
    reusedTile_->setPositionInPixels(positionAt(pos));
    reusedTile_->setVertexZ(float(vertexZForPos(pos)));
    reusedTile_->setAnchorPoint(CGPointZero);
    reusedTile_->setOpacity(opacity_);
}

CCSprite* CCTMXLayer::appendTileForGID(uint32_t gid, CGPoint pos) {
    setupReusedTile(gid, pos);
    const uint32_t index = uint32_t(atlasIndexArray_.size());
    // Appending is right only when cells arrive in rising order, as setupTiles supplies them.
    addQuadFromSprite(reusedTile_, index);
    atlasIndexArray_.push_back(cellIndex(pos));
    return reusedTile_;
}

CCSprite* CCTMXLayer::insertTileForGID(uint32_t gid, CGPoint pos) {
    setupReusedTile(gid, pos);
    const uint32_t z = cellIndex(pos);
    // upper_bound keeps the array sorted: with cells {2, 5, 9}, new cell 6 goes to index 2.
    const uint32_t index = atlasIndexForNewZ(z);
    addQuadFromSprite(reusedTile_, index);
    atlasIndexArray_.insert(atlasIndexArray_.begin() + index, z);
    // Children whose quads sit at or past the new one move up by one.
    shiftSpriteIndices(index, +1);
    tiles_[z] = gid;
    return reusedTile_;
}

CCSprite* CCTMXLayer::updateTileForGID(uint32_t gid, CGPoint pos) {
    setupReusedTile(gid, pos);
    const uint32_t z = cellIndex(pos);
    // Writes over the cell's existing quad, so no index shifts.
    reusedTile_->setAtlasIndex(atlasIndexForExistantZ(z));
    reusedTile_->setDirty(true);
    reusedTile_->updateTransform();
    tiles_[z] = gid;
    return reusedTile_;
}

void CCTMXLayer::shiftSpriteIndices(uint32_t from, int delta) {
    if (!children()) return;
    for (NSObject* object : *children()) {
        auto* sprite = static_cast<CCSprite*>(object);
        if (sprite->atlasIndex() >= from) sprite->setAtlasIndex(uint32_t(int64_t(sprite->atlasIndex()) + delta));
    }
}

uint32_t CCTMXLayer::atlasIndexForExistantZ(uint32_t z) const {
    // Binary search on the sorted array; the cell must already hold a tile.
    auto found = std::lower_bound(atlasIndexArray_.begin(), atlasIndexArray_.end(), z);
    NSAssert(found != atlasIndexArray_.end() && *found == z, "TMX atlas index not found. Shall not happen");
    return uint32_t(found - atlasIndexArray_.begin());
}

uint32_t CCTMXLayer::atlasIndexForNewZ(uint32_t z) const {
    return uint32_t(std::upper_bound(atlasIndexArray_.begin(), atlasIndexArray_.end(), z) - atlasIndexArray_.begin());
}

// ---- positions ----

bool CCTMXLayer::calculateLayerOffset(CGPoint offset, CGPoint& positionInPixels) const {
    const float w = mapTileSize_.width, h = mapTileSize_.height;
    switch (layerOrientation_) {
        // Row offsets are negated: offset (1, 2) with 32 x 32 tiles gives (32, -64).
        case CCTMXOrientationOrtho: positionInPixels = CGPointMake(offset.x * w, -offset.y * h); return true;
        case CCTMXOrientationIso:
            positionInPixels = CGPointMake(w / 2 * (offset.x - offset.y), h / 2 * (-offset.x - offset.y));
            return true;
        case CCTMXOrientationHex:
            positionInPixels = CGPointZero;
            // A hexagonal layer takes no offset, and a nonzero one is refused.
            return offset.x == 0 && offset.y == 0;
        default: positionInPixels = CGPointZero; return true;
    }
}

CGPoint CCTMXLayer::positionAt(CGPoint pos) const {
    switch (layerOrientation_) {
        case CCTMXOrientationOrtho: return positionForOrthoAt(pos);
        case CCTMXOrientationIso: return positionForIsoAt(pos);
        case CCTMXOrientationHex: return positionForHexAt(pos);
        default: return CGPointZero;
    }
}

CGPoint CCTMXLayer::positionForOrthoAt(CGPoint pos) const {
    // Rows count from the top: row 0 of a 10-row layer of 32-pixel tiles sits at y 288.
    return CGPointMake(pos.x * mapTileSize_.width, (layerSize_.height - pos.y - 1) * mapTileSize_.height);
}

CGPoint CCTMXLayer::positionForIsoAt(CGPoint pos) const {
    // Example: 10 x 10 cells of 64 x 32, cell (0, 0) gives (32 * 9, 16 * 18) = (288, 288).
    return CGPointMake(mapTileSize_.width / 2 * (layerSize_.width + pos.x - pos.y - 1),
                       mapTileSize_.height / 2 * (layerSize_.height * 2 - pos.x - pos.y - 2));
}

CGPoint CCTMXLayer::positionForHexAt(CGPoint pos) const {
    // Columns step by three quarters of a tile, and odd columns sit half a tile lower.
    const float diffY = int(pos.x) % 2 == 1 ? -mapTileSize_.height / 2 : 0;
    return CGPointMake(pos.x * mapTileSize_.width * 3 / 4,
                       (layerSize_.height - pos.y - 1) * mapTileSize_.height + diffY);
}

// Orientations without a vertex z rule are refused when the tiles are set up.
int CCTMXLayer::vertexZForPos(CGPoint pos) const {
    if (!useAutomaticVertexZ_) return vertexZvalue_;
    const int x = int(pos.x), y = int(pos.y);
    const int width = int(layerSize_.width), height = int(layerSize_.height);
    // Example for 10 x 10: cell (9, 9) gets -2 and cell (0, 0) gets -20.
    if (layerOrientation_ == CCTMXOrientationIso) return -((width + height) - (x + y));
    // Example for 10 rows: row 9 gets -1 and row 0 gets -10.
    if (layerOrientation_ == CCTMXOrientationOrtho) return -(height - y);
    return 0;
}

const platform::PlistValue* CCTMXLayer::propertyNamed(const std::string& name) const { return properties_.find(name); }

// ---- drawing ----

// The batch's draw waits for a sprite to ask for it, and tile quads have none: a layer holding
// quads always draws.
void CCTMXLayer::draw() {
    CCTextureAtlas* atlas = textureAtlas();
    if (!visible() || !atlas || atlas->totalQuads() == 0) return;
    // Each child sprite's quad is brought up to date before the atlas is drawn.
    for (NSObject* sprite : *descendants()) static_cast<CCSprite*>(sprite)->updateTransform();
    if (useAutomaticVertexZ_) {
        // While automatic z is on, fragments whose alpha is at or below cc_alpha_func are
        // discarded.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, alphaFuncValue_);
    }
    ccBeginQuadDraw(blendFunc(), addDrawMode());
    atlas->drawQuads();
    ccEndQuadDraw(blendFunc(), addDrawMode());
    if (useAutomaticVertexZ_) glDisable(GL_ALPHA_TEST);
}

bool CCTMXLayer::refuse(const std::string& reason) const {
    // Each refusal is logged with the map file and the layer name, and returns false.
    ccLogTMXRefusal(mapFilename_, "layer \"" + layerName_ + "\": " + reason);
    return false;
}

}  // namespace glimward
