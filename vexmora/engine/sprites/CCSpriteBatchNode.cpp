/*
 * Keeps a single texture atlas of quads for a tree of sprites so they can be drawn in one atlas
 * call. Adding a sprite appends it, and then its sprite children, to the descendants array and
 * inserts its quad at the same index, so array order and quad order stay equal. Removing a sprite
 * drops its quad and shifts the atlas indices of later sprites down. Before drawing, visit
 * re-sorts the children by z order when the reorder flag is set, and swaps array entries and quads
 * until both follow that order.
 */
#include "CCSpriteBatchNode.h"

#include "CCGLProgram.h"
#include "CCMacros.h"
#include "CCMatrixStack.h"
#include "CCShaderCache.h"
#include "CCSprite.h"
#include "CCTexture2D.h"
#include "CCTextureAtlas.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"
#include "platform/Log.h"

namespace engine {

// Each descendant has its batch node cleared before the atlas and the array are released.
CCSpriteBatchNode::~CCSpriteBatchNode() {
    // Sprites that outlive the batch must not keep pointers into it.
    if (m_pobDescendants) {
        for (unsigned int i = 0; i < m_pobDescendants->count(); ++i)
            static_cast<CCSprite*>(m_pobDescendants->objectAtIndex(i))->setBatchNode(nullptr);
    }
    CC_SAFE_RELEASE(m_pobTextureAtlas);
    CC_SAFE_RELEASE(m_pobDescendants);
}

// Returns null when initialisation fails; otherwise the node is autoreleased.
CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
    auto* node = new CCSpriteBatchNode();
    if (!node->initWithTexture(texture, capacity)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* file, unsigned int capacity) {
    // A batch without a texture could draw nothing and has no blend function to take from it.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (!texture) {
        platform::logLine(std::string("CCSpriteBatchNode: cannot load ") + (file ? file : "(null)"));
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

// A capacity of 0 becomes kDefaultCapacity, so the atlas always starts with room for at least one
// quad.
bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    if (capacity == 0)
        capacity = kDefaultCapacity;
    m_blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_pobTextureAtlas = new CCTextureAtlas();
    if (!m_pobTextureAtlas->initWithTexture(texture, capacity)) {
        CC_SAFE_RELEASE_NULL(m_pobTextureAtlas);
        return false;
    }
    // Must run after the atlas exists, because it reads the atlas texture. A texture without
    // premultiplied alpha, or none at all, replaces the default blend with SRC_ALPHA,
    // ONE_MINUS_SRC_ALPHA.
    updateBlendFunc();
    m_pChildren = new CCArray();
    m_pChildren->initWithCapacity(capacity);
    m_pobDescendants = new CCArray();
    m_pobDescendants->initWithCapacity(capacity);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

CCTexture2D* CCSpriteBatchNode::getTexture() { return m_pobTextureAtlas->getTexture(); }

void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
    m_pobTextureAtlas->setTexture(texture);
    updateBlendFunc();
}

void CCSpriteBatchNode::updateBlendFunc() {
    CCTexture2D* texture = m_pobTextureAtlas->getTexture();
    if (!texture || !texture->hasPremultipliedAlpha())
        m_blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void CCSpriteBatchNode::addChild(CCNode* child) {
    // A null child gets z order 0 and tag -1 here, and is then rejected by the three-argument
    // overload, since the dynamic_cast yields null.
    addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : -1);
}
void CCSpriteBatchNode::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : -1); }

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<CCSprite*>(child);
    // Only sprites can hold a quad. A child that already has a parent is refused, so it is never
    // in two trees.
    if (!sprite || child->getParent()) {
        platform::logLine("CCSpriteBatchNode: child must be an unparented sprite");
        return;
    }
    CCNode::addChild(child, zOrder, tag);
    appendChild(sprite);
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int zOrder) {
    // Same z order, or null, is a no-op, so the reorder flag is not raised for nothing.
    if (!child || zOrder == child->getZOrder())
        return;
    CCNode::reorderChild(child, zOrder);
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    auto* sprite = dynamic_cast<CCSprite*>(child);
    if (!sprite)
        return;
    // The quad and the descendant entry go first, while the sprite is still a child of this node.
    removeSpriteFromAtlas(sprite);
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Every descendant is unlinked from the batch before the node tree lets go of the children.
    for (unsigned int i = 0; i < m_pobDescendants->count(); ++i)
        static_cast<CCSprite*>(m_pobDescendants->objectAtIndex(i))->setBatchNode(nullptr);
    CCNode::removeAllChildrenWithCleanup(cleanup);
    m_pobDescendants->removeAllObjects();
    m_pobTextureAtlas->removeAllQuads();
}

void CCSpriteBatchNode::appendChild(CCSprite* sprite) {
    // Any new sprite may break the z order, so the next visit re-sorts.
    m_bReorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    if (m_pobTextureAtlas->getTotalQuads() == m_pobTextureAtlas->getCapacity()) {
        // Grows by about a third. For example, a full atlas of 29 quads asks for (29*4+4)/3 = 40.
        const unsigned int grown = (m_pobTextureAtlas->getCapacity() * 4 + 4) / 3;
        if (!m_pobTextureAtlas->resizeCapacity(grown)) {
            // The atlas gave up all storage; the batch starts over empty rather than index into nothing.
            platform::logLine("CCSpriteBatchNode: cannot grow the atlas");
            for (unsigned int i = 0; i < m_pobDescendants->count(); ++i)
                static_cast<CCSprite*>(m_pobDescendants->objectAtIndex(i))->setBatchNode(nullptr);
            m_pobDescendants->removeAllObjects();
            sprite->setBatchNode(nullptr);
            return;
        }
    }
    m_pobDescendants->addObject(sprite);
    // The sprite takes the last slot, so its atlas index equals its position in the descendants
    // array.
    const unsigned int index = m_pobDescendants->count() - 1;
    sprite->setAtlasIndex(index);
    m_pobTextureAtlas->insertQuad(&sprite->getQuad(), index);
    // Sprite children follow their parent depth first, so a subtree occupies consecutive atlas
    // slots.
    if (CCArray* children = sprite->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i)
            if (auto* child = dynamic_cast<CCSprite*>(children->objectAtIndex(i)))
                appendChild(child);
    }
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite) {
    // A sprite that never got an index has no quad to remove.
    const unsigned int index = sprite->getAtlasIndex();
    if (index != CCSprite::kIndexNotInitialized)
        m_pobTextureAtlas->removeQuadAtIndex(index);
    sprite->setBatchNode(nullptr);
    const unsigned int at = m_pobDescendants->indexOfObject(sprite);
    // indexOfObject reports a missing sprite as the all-ones value, so only a real position is
    // used.
    if (at != static_cast<unsigned int>(-1) && at < m_pobDescendants->count()) {
        // The retain keeps the sprite alive across its removal from the array, because it is still
        // used below.
        sprite->retain();
        m_pobDescendants->removeObjectAtIndex(at);
        // Each later sprite moves down one slot to follow the removed quad. For example, removing
        // index 2 of 5 turns indices 3 and 4 into 2 and 3.
        for (unsigned int i = at; i < m_pobDescendants->count(); ++i) {
            auto* later = static_cast<CCSprite*>(m_pobDescendants->objectAtIndex(i));
            later->setAtlasIndex(later->getAtlasIndex() - 1);
        }
        sprite->release();
    }
    if (CCArray* children = sprite->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i)
            if (auto* child = dynamic_cast<CCSprite*>(children->objectAtIndex(i)))
                removeSpriteFromAtlas(child);
    }
}

void CCSpriteBatchNode::sortAllChildren() {
    if (!m_bReorderChildDirty)
        return;
    CCNode::sortAllChildren();
    m_bReorderChildDirty = true;
    if (m_pChildren && m_pChildren->count() > 0) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i)
            static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->sortAllChildren();
        // Direct children are already in z order here, and each subtree gets consecutive atlas
        // indices starting at 0.
        int index = 0;
        for (unsigned int i = 0; i < m_pChildren->count(); ++i)
            updateAtlasIndex(static_cast<CCSprite*>(m_pChildren->objectAtIndex(i)), &index);
    }
    m_bReorderChildDirty = false;
}

// Gives the sprite its slot in z order. Children with negative z come before it, and those with z
// 0 or more come after it. For example, with curIndex 5 and children at z -1 and 2, the first
// child gets 5, the sprite 6 and the second child 7. Each placement also swaps the quads, so the
// atlas matches.
void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, int* curIndex) {
    auto place = [this, sprite, curIndex]() {
        const int old = static_cast<int>(sprite->getAtlasIndex());
        sprite->setAtlasIndex(static_cast<unsigned int>(*curIndex));
        sprite->setOrderOfArrival(0);
        // Whichever sprite held the new index is moved into the sprite's old slot, so no slot is
        // lost.
        if (old != *curIndex)
            swap(old, *curIndex);
        ++*curIndex;
    };
    CCArray* children = sprite->getChildren();
    if (!children || children->count() == 0) {
        place();
        return;
    }
    bool placed = false;
    if (static_cast<CCNode*>(children->objectAtIndex(0))->getZOrder() >= 0) {
        place();
        placed = true;
    }
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCSprite*>(children->objectAtIndex(i));
        if (!placed && child->getZOrder() >= 0) {
            place();
            placed = true;
        }
        updateAtlasIndex(child, curIndex);
    }
    // All children had negative z, so the sprite comes after all of them.
    if (!placed)
        place();
}

void CCSpriteBatchNode::swap(int oldIndex, int newIndex) {
    const int count = static_cast<int>(m_pobDescendants->count());
    // Out-of-range indices are ignored, which also covers a sprite without a valid old index.
    if (oldIndex < 0 || newIndex < 0 || oldIndex >= count || newIndex >= count)
        return;
    // Swaps the descendant pointers and the two quads together. Only the sprite moved into
    // oldIndex is told its new index; the caller has already set the other one.
    CCObject** items = m_pobDescendants->data->arr;
    std::swap(items[oldIndex], items[newIndex]);
    m_pobTextureAtlas->swapQuads(static_cast<unsigned int>(oldIndex), static_cast<unsigned int>(newIndex));
    static_cast<CCSprite*>(items[oldIndex])->setAtlasIndex(static_cast<unsigned int>(oldIndex));
}

void CCSpriteBatchNode::visit() {
    if (!m_bVisible)
        return;
    matrixStackPush();
    const bool gridActive = beginGridDraw();
    // Sorting happens after the matrix push and before the transform and the draw, so the quads
    // are in z order when they are drawn.
    sortAllChildren();
    transform();
    draw();
    endGridDraw(gridActive);
    matrixStackPop();
    // The arrival counter is reset once the frame is drawn.
    m_uOrderOfArrival = 0;
}

// Nothing is drawn when the atlas is empty or when no shader is set.
void CCSpriteBatchNode::draw() {
    if (m_pobTextureAtlas->getTotalQuads() == 0)
        return;
    CCGLProgram* program = getShaderProgram();
    if (!program)
        return;
    ccGLEnable(m_nGLServerState);
    program->use();
    program->setUniformForModelViewProjectionMatrix();
    if (m_pChildren) {
        // Each direct child refreshes its quad in the atlas before the single drawQuads call.
        for (unsigned int i = 0; i < m_pChildren->count(); ++i)
            static_cast<CCSprite*>(m_pChildren->objectAtIndex(i))->updateTransform();
    }
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads();
}

}  // namespace engine
