/*
 * Builds the nine-part sprite. updateWithBatchNode cuts the source rect into nine sprites inside
 * one batch node, which is this node's only child, and sets the content size to the rect. Size
 * changes only mark positions dirty; the next visit lays the parts out, scaling the centre and
 * edges. Colour, opacity and premultiplication live in members and are copied onto every part
 * whenever they or the parts change. The inset setters rebuild the parts from the same source
 * rect.
 */
#include "CCScale9Sprite.h"

#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"

namespace engine::extension {

namespace {

constexpr unsigned int kPartCapacity = 9;

// Texture rects here are in texture coordinates, with y growing downwards. The z order puts
// corners above edges and edges above the centre.
CCSprite* addPart(CCSpriteBatchNode* batch, const CCRect& rect, int tag, int z) {
    CCSprite* part = CCSprite::createWithTexture(batch->getTexture(), rect);
    batch->addChild(part, z, tag);
    return part;
}

}  // namespace

// On failure the new object is released rather than autoreleased, so nothing is left behind.
CCScale9Sprite* CCScale9Sprite::create(const char* file, const CCRect& rect) {
    CCScale9Sprite* sprite = new CCScale9Sprite();
    if (sprite->initWithFile(file, rect)) {
        sprite->autorelease();
        return sprite;
    }
    sprite->release();
    return nullptr;
}

bool CCScale9Sprite::init() {
    return initWithBatchNode(nullptr, CCRectZero, CCRectZero);
}

// Always succeeds. Without a batch node no parts exist, and visit skips layout until one is
// supplied.
bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchNode, const CCRect& rect, const CCRect& capInsets) {
    if (batchNode) {
        updateWithBatchNode(batchNode, rect, capInsets);
        setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    m_positionsAreDirty = true;
    return true;
}

bool CCScale9Sprite::initWithFile(const char* file, const CCRect& rect, const CCRect& capInsets) {
    // A failed load ends init here, and create turns that into a null result.
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create(file, kPartCapacity);
    if (!batch) {
        return false;  // the batch node has logged why
    }
    return initWithBatchNode(batch, rect, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, const CCRect& rect) {
    return initWithFile(file, rect, CCRectZero);
}

// Only the argument order tells this overload, which takes a whole-image rect, apart from the one
// taking a file and a rect.
bool CCScale9Sprite::initWithFile(const CCRect& capInsets, const char* file) {
    return initWithFile(file, CCRectZero, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file) {
    return initWithFile(file, CCRectZero, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* frame, const CCRect& capInsets) {
    if (!frame || !frame->getTexture()) {
        return false;
    }
    // Parts are cut from the frame's rect within its texture, so a frame from a sheet gives only
    // its own region.
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(frame->getTexture(), kPartCapacity);
    return initWithBatchNode(batch, frame->getRect(), capInsets);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    return initWithSpriteFrame(frame, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* name, const CCRect& capInsets) {
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name), capInsets);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* name) {
    return initWithSpriteFrameName(name, CCRectZero);
}

// A null frame, or one without a texture, leaves the sprite as it is. Otherwise the stored insets
// are cleared and the default thirds apply.
void CCScale9Sprite::setSpriteFrame(CCSpriteFrame* frame) {
    if (!frame || !frame->getTexture()) {
        return;
    }
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(frame->getTexture(), kPartCapacity);
    updateWithBatchNode(batch, frame->getRect(), CCRectZero);
    m_insetLeft = m_insetTop = m_insetRight = m_insetBottom = 0;
}

// Resets the content size and preferred size to the source rect's size. Callers that keep a size
// must set it again afterwards, as setCapInsets does.
bool CCScale9Sprite::updateWithBatchNode(CCSpriteBatchNode* batchNode, const CCRect& rect, const CCRect& capInsets) {
    // The batch node may be our own: keep it alive while it leaves and rejoins the tree.
    batchNode->retain();
    // The first removal takes the previous batch node out of the tree, and the second drops its
    // old parts, so a rebuild never stacks duplicates.
    removeAllChildrenWithCleanup(true);
    m_scale9Image = batchNode;
    m_scale9Image->removeAllChildrenWithCleanup(true);

    m_capInsets = capInsets;
    CCRect source = rect;
    // A zero rect stands for the whole texture: a 64 by 32 texture gives (0, 0, 64, 32).
    if (source.equals(CCRectZero)) {
        const CCSize size = m_scale9Image->getTexture()->getContentSize();
        source = CCRect(0, 0, size.width, size.height);
    }
    m_spriteRect = source;
    m_originalSize = source.size;
    m_preferredSize = m_originalSize;
    m_capInsetsInternal = capInsets;
    const float w = m_originalSize.width, h = m_originalSize.height;
    const float l = source.origin.x, t = source.origin.y;
    // Zero insets take the middle third. A rect at (0, 0) of 30 by 30 gives insets (10, 10, 10,
    // 10), leaving every part 10 by 10.
    if (m_capInsetsInternal.equals(CCRectZero)) {
        m_capInsetsInternal = CCRect(l + w / 3, t + h / 3, w / 3, h / 3);
    }
    const float cx = m_capInsetsInternal.origin.x, cy = m_capInsetsInternal.origin.y;
    const float cw = m_capInsetsInternal.size.width, ch = m_capInsetsInternal.size.height;
    // Sizes are measured from the rect's origin l and t. A rect at (100, 0), 30 wide, with the
    // centre at x 110 and 10 wide, leaves 10 on each side.
    const float rightWidth = w - (cx - l + cw), bottomHeight = h - (cy - t + ch);

    // CCRect turns negative sizes into 0.
    m_centre = addPart(m_scale9Image, CCRect(cx, cy, cw, ch), 0, 0);
    m_top = addPart(m_scale9Image, CCRect(cx, t, cw, cy - t), 1, 1);
    m_bottom = addPart(m_scale9Image, CCRect(cx, cy + ch, cw, bottomHeight), 4, 1);
    m_left = addPart(m_scale9Image, CCRect(l, cy, cx - l, ch), 2, 1);
    m_right = addPart(m_scale9Image, CCRect(cx + cw, cy, rightWidth, ch), 3, 1);
    m_topLeft = addPart(m_scale9Image, CCRect(l, t, cx - l, cy - t), 6, 2);
    m_topRight = addPart(m_scale9Image, CCRect(cx + cw, t, rightWidth, cy - t), 5, 2);
    m_bottomLeft = addPart(m_scale9Image, CCRect(l, cy + ch, cx - l, bottomHeight), 8, 2);
    m_bottomRight = addPart(m_scale9Image, CCRect(cx + cw, cy + ch, rightWidth, bottomHeight), 7, 2);
    applyColorToParts();

    setContentSize(source.size);
    // The child link added here keeps the batch node alive; the release balances the retain at the
    // top.
    addChild(m_scale9Image);
    batchNode->release();
    return true;
}

void CCScale9Sprite::applyColorToParts() {
    if (!m_scale9Image || !m_scale9Image->getChildren()) {
        return;
    }
    CCArray* parts = m_scale9Image->getChildren();
    for (unsigned int i = 0; i < parts->count(); ++i) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(parts->objectAtIndex(i))) {
            if (m_bOpacityModifyRGBSet) {
                rgba->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
            }
            rgba->setColor(m_tColor);
            rgba->setOpacity(m_cOpacity);
        }
    }
}

void CCScale9Sprite::setContentSize(const CCSize& size) {
    CCNode::setContentSize(size);
    m_positionsAreDirty = true;
}

// The preferred size is recorded only here. Setting the content size alone leaves it as it was.
void CCScale9Sprite::setPreferredSize(const CCSize& size) {
    setContentSize(size);
    m_preferredSize = size;
}

void CCScale9Sprite::setCapInsets(const CCRect& capInsets) {
    if (!m_scale9Image) {
        return;
    }
    // updateWithBatchNode resets the content size to the source rect, so the current size is saved
    // and put back.
    const CCSize size = getContentSize();
    updateWithBatchNode(m_scale9Image, m_spriteRect, capInsets);
    setContentSize(size);
}

void CCScale9Sprite::updateCapInset() {
    if (m_insetLeft == 0 && m_insetTop == 0 && m_insetRight == 0 && m_insetBottom == 0) {
        setCapInsets(CCRectZero);
        return;
    }
    // Insets become a centre rect, with left and top as its origin. A 30 by 30 rect with insets
    // 10, 10, 5 and 5 gives (10, 10, 15, 15).
    setCapInsets(CCRect(m_insetLeft, m_insetTop, m_spriteRect.size.width - m_insetLeft - m_insetRight,
                        m_spriteRect.size.height - m_insetTop - m_insetBottom));
}

void CCScale9Sprite::setInsetLeft(float inset) {
    m_insetLeft = inset;
    updateCapInset();
}

void CCScale9Sprite::setInsetTop(float inset) {
    m_insetTop = inset;
    updateCapInset();
}

void CCScale9Sprite::setInsetRight(float inset) {
    m_insetRight = inset;
    updateCapInset();
}

void CCScale9Sprite::setInsetBottom(float inset) {
    m_insetBottom = inset;
    updateCapInset();
}

void CCScale9Sprite::setOpacity(unsigned char opacity) {
    m_cOpacity = opacity;
    applyColorToParts();
}

void CCScale9Sprite::setColor(const ccColor3B& color) {
    m_tColor = color;
    applyColorToParts();
}

void CCScale9Sprite::setOpacityModifyRGB(bool value) {
    m_bIsOpacityModifyRGB = value;
    m_bOpacityModifyRGBSet = true;
    applyColorToParts();
}

void CCScale9Sprite::updatePositions() {
    const CCSize size = getContentSize();
    const float centreWidth = m_centre->getContentSize().width;
    const float centreHeight = m_centre->getContentSize().height;
    // Example: a 30 by 30 source with 10-pixel borders shown at 100 by 50 leaves 80 by 30 to fill,
    // so the centre scales 8 across and 3 up.
    const float sizableWidth = size.width - m_topLeft->getContentSize().width - m_topRight->getContentSize().width;
    const float sizableHeight =
        size.height - m_topLeft->getContentSize().height - m_bottomRight->getContentSize().height;
    // A zero-sized centre (an image cut with empty middle) has nothing to stretch.
    const float scaleX = centreWidth > 0 ? sizableWidth / centreWidth : 0;
    const float scaleY = centreHeight > 0 ? sizableHeight / centreHeight : 0;
    m_centre->setScaleX(scaleX);
    m_centre->setScaleY(scaleY);
    const float rescaledWidth = centreWidth * scaleX;
    const float rescaledHeight = centreHeight * scaleY;
    const float leftWidth = m_bottomLeft->getContentSize().width;
    const float bottomHeight = m_bottomLeft->getContentSize().height;

    for (CCSprite* part : {m_bottomLeft, m_bottomRight, m_topLeft, m_topRight, m_left, m_right, m_bottom, m_top,
                           m_centre}) {
        // Anchoring each part at its lower-left corner lets each position be a plain sum of border
        // widths and stretched widths.
        part->setAnchorPoint(CCPoint(0, 0));
    }
    m_bottomLeft->setPosition(CCPoint(0, 0));
    // The right column starts after the left border and the stretched centre: 10 + 80 = 90 in the
    // example.
    m_bottomRight->setPosition(CCPoint(leftWidth + rescaledWidth, 0));
    m_topLeft->setPosition(CCPoint(0, bottomHeight + rescaledHeight));
    m_topRight->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
    m_left->setPosition(CCPoint(0, bottomHeight));
    m_left->setScaleY(scaleY);
    m_right->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight));
    m_right->setScaleY(scaleY);
    m_bottom->setPosition(CCPoint(leftWidth, 0));
    m_bottom->setScaleX(scaleX);
    m_top->setPosition(CCPoint(leftWidth, bottomHeight + rescaledHeight));
    m_top->setScaleX(scaleX);
    m_centre->setPosition(CCPoint(leftWidth, bottomHeight));
}

void CCScale9Sprite::visit() {
    // Layout waits for the visit, so several size and inset changes in one frame are applied once.
    // Without a batch node there are no parts to place.
    if (m_positionsAreDirty && m_scale9Image) {
        updatePositions();
        m_positionsAreDirty = false;
    }
    CCNode::visit();
}

}  // namespace engine::extension
