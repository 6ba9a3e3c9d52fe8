#pragma once
// Draws any number of sprites that share one texture with one draw call. Its children, and theirs
// in turn, keep their quads in one texture atlas in drawing order (a sprite's children with z < 0
// before it, the others after it); the batch keeps that order, the sprites' atlas indices and a
// flat list of every sprite below it (`descendants`, position i = atlas index i).
// Each frame the draw lets every sprite update its quad, then draws the atlas, unless no direct
// child asked for it: with culling on (enableBoundsCheckWithRect) only visible direct children
// inside the screen rectangle do, and those outside collapse their quads; with culling off any
// visible sprite does. Additive mode adds the vertex colour to every texel drawn.
// The batch never visits its children one by one.
#include <string>

#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace glimward {

class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

class CCSpriteBatchNode : public CCNode {
public:
    static constexpr uint32_t kDefaultSpriteBatchCapacity = 29;

    // Autoreleased; the file forms give null when the file yields no texture.
    static CCSpriteBatchNode* batchNodeWithTexture(CCTexture2D* texture,
                                                   uint32_t capacity = kDefaultSpriteBatchCapacity);
    static CCSpriteBatchNode* batchNodeWithFile(const std::string& filename,
                                                uint32_t capacity = kDefaultSpriteBatchCapacity);
    ~CCSpriteBatchNode() override;
    bool initWithTexture(CCTexture2D* texture, uint32_t capacity);
    bool initWithFile(const std::string& filename, uint32_t capacity);
    // "<CCSpriteBatchNode = ADDRESS | Tag = t>"
    std::string description() const override;

    // Culling on, for good. The rectangle (points, in the batch's own coordinates) is the caller's:
    // it keeps it current and it must outlive the batch's use of it.
    void enableBoundsCheckWithRect(const CGRect* screenRect);

    // ---- children: sprites using the batch's texture ----
    using CCNode::addChild;
    void addChild(CCNode* child, int z, int tag) override;
    void reorderChild(CCNode* child, int z) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeChildAtIndex(uint32_t index, bool cleanup);
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // ---- atlas bookkeeping, used by the sprites ----
    // Where the quad of `sprite` (already among its parent's children) belongs for z.
    uint32_t atlasIndexForChild(CCSprite* sprite, int z);
    // Inserts the sprite's quad at the index, then its children's.
    void insertChild(CCSprite* sprite, uint32_t index);
    // Removes the sprite's quad and its children's; they return to drawing themselves.
    void removeSpriteFromAtlas(CCSprite* sprite);
    uint32_t highestAtlasIndexInChild(CCSprite* sprite);
    uint32_t lowestAtlasIndexInChild(CCSprite* sprite);
    // Renumbers the subtree of `node` (the batch or a sprite) from index; returns the next free one.
    uint32_t rebuildIndexInOrder(CCNode* node, uint32_t index);
    // (capacity + 1) x 4 / 3, at most CCTextureAtlas::kMaxCapacity; false when it cannot grow.
    bool increaseAtlasCapacity();
    // True when the sprite and its children fit beside the quads already in the atlas; else one
    // log line (the first time) and false: 16-bit indices reach CCTextureAtlas::kMaxCapacity quads.
    bool hasRoomFor(CCSprite* sprite);

    // ---- quads without children, for tile layers ----
    // Puts the sprite's quad into the atlas at the index (growing it as needed); the sprite uses
    // this batch but does not become a child.
    void addQuadFromSprite(CCSprite* sprite, uint32_t index);
    // Makes the sprite a child that owns the quad already at atlas index z; no quad is added.
    void addSpriteWithoutQuad(CCSprite* sprite, uint32_t z, int tag);

    void visit() override;
    void draw() override;
    void updateBlendFunc();

    // ---- properties ----
    CCTextureAtlas* textureAtlas() const { return textureAtlas_; }
    void setTextureAtlas(CCTextureAtlas* atlas);
    CCTexture2D* texture() const;
    // Also derives the blend function again.
    void setTexture(CCTexture2D* texture);
    ccBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) { blendFunc_ = blendFunc; }
    CCArray* descendants() const { return descendants_; }
    bool shouldDraw() const { return shouldDraw_; }
    void setShouldDraw(bool shouldDraw) { shouldDraw_ = shouldDraw; }
    bool checkBounds() const { return checkBounds_; }
    const CGRect* screenRect() const { return screenRect_; }
    bool addDrawMode() const { return addDrawMode_; }
    void setAddDrawMode(bool additive) { addDrawMode_ = additive; }

protected:
    // The node's own z-ordered insertion stays reachable beside the atlas one.
    using CCNode::insertChild;

private:
    void insertDescendant(CCSprite* sprite, uint32_t index);
    static uint32_t quadsOf(CCSprite* sprite);

    CCTextureAtlas* textureAtlas_ = nullptr;
    ccBlendFunc blendFunc_;
    CCArray* descendants_ = nullptr;
    bool shouldDraw_ = false;
    bool checkBounds_ = false;
    const CGRect* screenRect_ = nullptr;
    bool addDrawMode_ = false;
    bool refusedLogged_ = false;
};

}  // namespace glimward
