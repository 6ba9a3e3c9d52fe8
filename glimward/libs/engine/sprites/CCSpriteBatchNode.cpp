/*
 * Keeps the sprites of one texture as quads in a single texture atlas and draws them with one
 * atlas draw. Adding a child runs addChild, then atlasIndexForChild, then insertChild. insertChild
 * inserts the quad, puts the sprite into descendants_ through insertDescendant (which shifts every
 * later sprite's atlas index by one) and recurses into the sprite's own children. Removal runs the
 * mirror path through removeSpriteFromAtlas. The atlas and descendants_ must change together,
 * because a sprite's atlas index is both its quad slot and its position in that list. hasRoomFor
 * refuses additions past kMaxCapacity before anything changes. The tile-layer entry points
 * addQuadFromSprite and addSpriteWithoutQuad set indices directly instead.
 */
#include "sprites/CCSpriteBatchNode.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "grids/CCGridBase.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"
#include "base/ccCreate.h"
#include "support/ccGLMatrix.h"
#include "base/ccMacros.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// Reads the array's raw item storage and casts the item to a sprite; callers keep the index below
// the count.
CCSprite* spriteAt(const CCArray* list, uint32_t index) {
    return static_cast<CCSprite*>(list->data->items[index]);
}

}  // namespace

// The node starts with one reference and is passed to ccAutoreleased together with the init
// result, which decides what the caller gets back.
CCSpriteBatchNode* CCSpriteBatchNode::batchNodeWithTexture(CCTexture2D* texture, uint32_t capacity) {
    CCSpriteBatchNode* batch = new CCSpriteBatchNode();
    return ccAutoreleased(batch, batch->initWithTexture(texture, capacity));
}

CCSpriteBatchNode* CCSpriteBatchNode::batchNodeWithFile(const std::string& filename, uint32_t capacity) {
    CCSpriteBatchNode* batch = new CCSpriteBatchNode();
    return ccAutoreleased(batch, batch->initWithFile(filename, capacity));
}

CCSpriteBatchNode::~CCSpriteBatchNode() {
    // A sprite someone still holds must not write into the atlas that goes with the batch.
    if (descendants_) {
        for (NSObject* sprite : *descendants_) static_cast<CCSprite*>(sprite)->useSelfRender();
        descendants_->release();
    }
    if (textureAtlas_) textureAtlas_->release();
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, uint32_t capacity) {
    if (!CCNode::init()) return false;
    // Premultiplied-alpha blending is the default; updateBlendFunc below switches to straight
    // alpha when the texture is null or lacks premultiplied alpha.
    blendFunc_ = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    CCTextureAtlas* atlas = new CCTextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return false;
    }
    // setTextureAtlas takes its own reference, so the release on the next line leaves the batch's
    // reference as the one keeping the atlas.
    setTextureAtlas(atlas);
    atlas->release();
    updateBlendFunc();
    // Drops the list from an earlier init before a fresh one replaces it.
    if (descendants_) descendants_->release();
    descendants_ = new CCArray();
    descendants_->initWithCapacity(capacity);
    return true;
}

bool CCSpriteBatchNode::initWithFile(const std::string& filename, uint32_t capacity) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    // A null texture from the cache fails the init before any atlas is made.
    return texture && initWithTexture(texture, capacity);
}

std::string CCSpriteBatchNode::description() const {
    char text[64];
    // The pointer prints as at least eight upper-case hex digits; 64 bytes fit a 16-digit address
    // and any int tag.
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | Tag = %i>", reinterpret_cast<std::uintptr_t>(this), tag());
    return "<" + className() + text;
}

void CCSpriteBatchNode::enableBoundsCheckWithRect(const CGRect* screenRect) {
    checkBounds_ = true;
    screenRect_ = screenRect;
}

// ---- properties ----

void CCSpriteBatchNode::setTextureAtlas(CCTextureAtlas* atlas) {
    // Retaining before releasing means that passing in the atlas already held never frees it
    // between the two calls.
    if (atlas) atlas->retain();
    if (textureAtlas_) textureAtlas_->release();
    textureAtlas_ = atlas;
}

// Requires an atlas; before init textureAtlas_ is null.
CCTexture2D* CCSpriteBatchNode::texture() const { return textureAtlas_->texture(); }

void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
    textureAtlas_->setTexture(texture);
    updateBlendFunc();
}

void CCSpriteBatchNode::updateBlendFunc() {
    CCTexture2D* t = texture();
    // Only ever moves away from the premultiplied default; a premultiplied texture leaves the
    // current function as it is, including one set through setBlendFunc.
    if (!t || !t->hasPremultipliedAlpha()) blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

// ---- children ----

void CCSpriteBatchNode::addChild(CCNode* child, int z, int tag) {
    NSAssert(child != nullptr, "Argument must be non-nil");
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    NSAssert(sprite != nullptr, "CCSpriteBatchNode only supports CCSprites as children");
    // Compares texture names, so two texture objects with the same name count as one texture.
    NSAssert(sprite->texture() && texture() && sprite->texture()->name() == texture()->name(),
             "CCSprite is not using the same texture id");
    // Checked before the node gains the child, so a refused sprite keeps its old parent and the
    // atlas is untouched.
    if (!hasRoomFor(sprite)) return;
    // The child must already be in its parent's list, because atlasIndexForChild looks up its
    // position among its siblings.
    CCNode::addChild(child, z, tag);
    insertChild(sprite, atlasIndexForChild(sprite, z));
    sprite->setBatchParent(true);
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int z) {
    NSAssert(child != nullptr, "Child must be non-nil");
    NSAssert(children() && children()->containsObject(child), "Child doesn't belong to Sprite");
    // Same z: nothing moves, because the atlas order is already right.
    if (z == child->zOrder()) return;
    // Holds the child across removal and re-adding, while the node's own reference is gone.
    child->retain();
    removeChild(child, false);
    // Re-adding computes the atlas index again for the new z and inserts the quads of the whole
    // subtree again.
    addChild(child, z);
    child->release();
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    if (!child) return;
    NSAssert(children() && children()->containsObject(child),
             "CCSpriteBatchNode doesn't contain the sprite. Can't remove it");
    // The atlas side goes first, while the child and its subtree are still attached and its atlas
    // index still names its quad.
    removeSpriteFromAtlas(static_cast<CCSprite*>(child));
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeChildAtIndex(uint32_t index, bool cleanup) {
    // The index is a position in the children list, not an atlas index.
    removeChild(static_cast<CCNode*>(children()->objectAtIndex(index)), cleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Every sprite below, not only the direct children: none may keep pointing at this atlas.
    for (NSObject* sprite : *descendants_) static_cast<CCSprite*>(sprite)->useSelfRender();
    CCNode::removeAllChildrenWithCleanup(cleanup);
    // Cleared after the base removal, leaving both the list and the atlas empty.
    descendants_->removeAllObjects();
    textureAtlas_->removeAllQuads();
}

// ---- atlas bookkeeping ----

uint32_t CCSpriteBatchNode::atlasIndexForChild(CCSprite* sprite, int z) {
    CCNode* parent = sprite->parent();
    CCArray* siblings = parent->children();
    uint32_t childIndex = siblings->indexOfObject(sprite);
    CCSprite* previous = childIndex > 0 ? spriteAt(siblings, childIndex - 1) : nullptr;
    // For a direct child of the batch, the slot comes right after the previous sibling's whole
    // subtree. For example, a previous sibling at 4 whose last child sits at 6 gives 7. The first
    // child gets 0.
    if (parent == this) return previous ? highestAtlasIndexInChild(previous) + 1 : 0;

    CCSprite* parentSprite = static_cast<CCSprite*>(parent);
    // First child of a sprite at atlas index 5: with z < 0 it takes slot 5, and the parent moves
    // to 6 when insertDescendant shifts later entries; otherwise it takes 6.
    if (!previous) return z < 0 ? parentSprite->atlasIndex() : parentSprite->atlasIndex() + 1;
    // Crossing from the children drawn before the parent to those drawn after it.
    if ((previous->zOrder() < 0) != (z < 0)) return parentSprite->atlasIndex() + 1;
    return highestAtlasIndexInChild(previous) + 1;
}

void CCSpriteBatchNode::insertChild(CCSprite* sprite, uint32_t index) {
    sprite->useBatchNode(this);
    sprite->setAtlasIndex(index);
    sprite->setDirty(true);
    // Room was checked before the sprite joined; an atlas that cannot grow keeps the sprite unbatched.
    if (textureAtlas_->totalQuads() == textureAtlas_->capacity() && !increaseAtlasCapacity()) return;
    ccV3F_C4B_T2F_Quad quad = sprite->quad();
    textureAtlas_->insertQuad(&quad, index);
    // Quad and list are inserted at the same index, so list position and atlas index stay equal.
    insertDescendant(sprite, index);
    CCArray* children = sprite->children();
    if (!children) return;
    // Children go in after their parent, so each child's atlasIndexForChild sees the parent's
    // final index and the siblings already inserted before it.
    for (uint32_t i = 0; i < children->count(); ++i) {
        CCSprite* child = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
        NSAssert(child != nullptr, "CCSpriteBatchNode only supports CCSprites as children");
        insertChild(child, atlasIndexForChild(child, child->zOrder()));
    }
}

void CCSpriteBatchNode::insertDescendant(CCSprite* sprite, uint32_t index) {
    NSAssert(index <= descendants_->count(), "Invalid index. Out of bounds");
    descendants_->insertObject(sprite, index);
    // Every later entry also moved up one slot in the atlas. For example, inserting at 3 in a list
    // of 6 raises the entries now at positions 4 to 6.
    for (uint32_t i = index + 1; i < descendants_->count(); ++i) {
        CCSprite* later = spriteAt(descendants_, i);
        later->setAtlasIndex(later->atlasIndex() + 1);
    }
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite) {
    // Uses the index before the list shift below, while it still names this sprite's quad.
    textureAtlas_->removeQuadAtIndex(sprite->atlasIndex());
    sprite->useSelfRender();
    uint32_t index = descendants_->indexOfObject(sprite);
    if (index != NSNotFound) {
        descendants_->removeObjectAtIndex(index);
        // Mirror of insertDescendant: the entries after the removed one move down one slot.
        for (uint32_t i = index; i < descendants_->count(); ++i) {
            CCSprite* later = spriteAt(descendants_, i);
            later->setAtlasIndex(later->atlasIndex() - 1);
        }
    }
    CCArray* children = sprite->children();
    if (!children) return;
    // Children are removed after their parent. Each removal lowers the stored index of every later
    // entry, theirs included, so each child's index still names its quad when its turn comes.
    for (uint32_t i = 0; i < children->count(); ++i) removeSpriteFromAtlas(spriteAt(children, i));
}

uint32_t CCSpriteBatchNode::highestAtlasIndexInChild(CCSprite* sprite) {
    CCArray* children = sprite->children();
    // Follows the last child down, whose subtree comes last. For example, a sprite at 2 whose
    // last, childless child sits at 5 gives 5.
    if (!children || children->count() == 0) return sprite->atlasIndex();
    return highestAtlasIndexInChild(spriteAt(children, children->count() - 1));
}

uint32_t CCSpriteBatchNode::lowestAtlasIndexInChild(CCSprite* sprite) {
    CCArray* children = sprite->children();
    if (!children || children->count() == 0) return sprite->atlasIndex();
    // Follows the first child down, as the highest case follows the last.
    return lowestAtlasIndexInChild(spriteAt(children, 0));
}

uint32_t CCSpriteBatchNode::rebuildIndexInOrder(CCNode* node, uint32_t index) {
    CCArray* children = node->children();
    uint32_t count = children ? children->count() : 0;
    uint32_t i = 0;
    // Children with z < 0 are numbered before the node; the loop relies on them leading the
    // children list.
    for (; i < count && spriteAt(children, i)->zOrder() < 0; ++i) index = rebuildIndexInOrder(spriteAt(children, i), index);
    // The batch itself holds no quad and takes no index. For example, starting from 0, a sprite
    // with children at z -1 and 1 numbers them 0 and 2 and itself 1, then returns 3.
    if (node != this) static_cast<CCSprite*>(node)->setAtlasIndex(index++);
    for (; i < count; ++i) index = rebuildIndexInOrder(spriteAt(children, i), index);
    return index;
}

bool CCSpriteBatchNode::increaseAtlasCapacity() {
    const uint32_t capacity = textureAtlas_->capacity();
    if (capacity >= CCTextureAtlas::kMaxCapacity) return false;
    // The +1 lets an empty atlas grow. For example, 29 becomes 40 and 0 becomes 1, and any
    // capacity below the maximum rises by at least one.
    const uint32_t quantity = std::min<uint32_t>((capacity + 1) * 4 / 3, CCTextureAtlas::kMaxCapacity);
    return textureAtlas_->resizeCapacity(quantity);
}

bool CCSpriteBatchNode::hasRoomFor(CCSprite* sprite) {
    const uint32_t needed = quadsOf(sprite);
    // Counts the whole subtree, since insertChild adds a quad for every sprite in it.
    if (textureAtlas_->totalQuads() + needed <= CCTextureAtlas::kMaxCapacity) return true;
    // refusedLogged_ is shared with addQuadFromSprite, so only the first refusal from either path
    // is logged.
    if (!refusedLogged_)
        platform::logLine("CCSpriteBatchNode: " + std::to_string(textureAtlas_->totalQuads()) +
                          " sprites fill the batch as far as 16-bit indices reach (16384); more are refused");
    refusedLogged_ = true;
    return false;
}

uint32_t CCSpriteBatchNode::quadsOf(CCSprite* sprite) {
    uint32_t quads = 1;
    if (CCArray* children = sprite->children())
        for (uint32_t i = 0; i < children->count(); ++i) quads += quadsOf(spriteAt(children, i));
    return quads;
}

void CCSpriteBatchNode::addQuadFromSprite(CCSprite* sprite, uint32_t index) {
    NSAssert(sprite != nullptr, "Argument must be non-nil");
    // Grows until the index lies inside the capacity and a free slot exists. For example, capacity
    // 29 with index 40 grows to 40, then to 54.
    while (index >= textureAtlas_->capacity() || textureAtlas_->capacity() == textureAtlas_->totalQuads())
        if (!increaseAtlasCapacity()) {
            if (!refusedLogged_) platform::logLine("CCSpriteBatchNode: the atlas cannot grow; a quad is refused");
            refusedLogged_ = true;
            return;
        }
    sprite->useBatchNode(this);
    sprite->setAtlasIndex(index);
    ccV3F_C4B_T2F_Quad quad = sprite->quad();
    textureAtlas_->insertQuad(&quad, index);
    sprite->setDirty(true);
    // The sprite is not put in descendants_, so draw() does not update this quad through it.
    sprite->updateTransform();
}

void CCSpriteBatchNode::addSpriteWithoutQuad(CCSprite* sprite, uint32_t z, int tag) {
    NSAssert(sprite != nullptr, "Argument must be non-nil");
    // z serves both as the atlas index of the quad already present and as the child's z order.
    sprite->setAtlasIndex(z);
    uint32_t i = 0;
    while (i < descendants_->count() && spriteAt(descendants_, i)->atlasIndex() < z) ++i;
    descendants_->insertObject(sprite, i);
    // The base addChild is used, not the batch's override, so no quad is inserted and no texture
    // check runs.
    CCNode::addChild(sprite, int(z), tag);
}

// ---- drawing ----

void CCSpriteBatchNode::visit() {
    if (!visible()) return;
    // The push and pop bracket this node's transform, so nodes drawn afterwards see the matrix as
    // it was.
    ccGLPushMatrix();
    CCGridBase* g = grid();
    if (g && g->active()) {
        g->beforeDraw();
        transformAncestors();
    }
    transform();
    draw();
    if (g && g->active()) g->afterDraw(this);
    ccGLPopMatrix();
}

void CCSpriteBatchNode::draw() {
    if (!visible() || textureAtlas_->totalQuads() == 0) return;
    // Reset before the updates, so the atlas draws only when something sets the flag during this
    // frame's updateTransform calls.
    shouldDraw_ = false;
    ccArray* list = descendants_->data;
    // Every descendant is updated, not just the direct children, so nested sprites' quads stay
    // current.
    for (uint32_t i = 0; i < list->count; ++i) static_cast<CCSprite*>(list->items[i])->updateTransform();
    if (!shouldDraw_) return;
    // Blend state and additive mode are set around the single atlas draw and undone after it.
    ccBeginQuadDraw(blendFunc_, addDrawMode_);
    textureAtlas_->drawQuads();
    ccEndQuadDraw(blendFunc_, addDrawMode_);
}

}  // namespace glimward
