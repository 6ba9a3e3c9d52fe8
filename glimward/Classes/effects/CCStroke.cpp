/*
 * Builds a glow outline by rendering the outlined sprite's quads 24 times into this render
 * texture, each copy offset around a circle set by the thickness. The copies are blended
 * additively, and the result is shown through the render texture's own sprite with normal alpha
 * blending. initStroke sizes the target to the sprite plus the thickness on each side, makes two
 * batches on the sprite's texture, calls strokeActive on the sprite and renders once. updateStroke
 * moves the sprite into the second batch and resets its pose, stamps the copies, visits the first
 * batch into the target, then restores every property and the parent it changed. removeStroke
 * hands the stroke to MVObjectManager when one exists, and otherwise removes it from its parent.
 */
#include "CCStroke.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "CCAnimatedSprite.h"
#include "base/CCArray.h"
#include "sprites/CCSpriteBatchNode.h"
#include "CCSpritePlus.h"
#include "CCStrokeBatch.h"
#include "textures/CCTextureAtlas.h"
#include "MVObjectManager.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// 24 copies at 15 degrees each cover a full 360-degree circle.
const int kCopies = 24;
const float kDegreesPerCopy = 15.0f;

// Outlines want the small 4444 target; a driver that cannot draw into it gets 8888, said once.
CCTexture2DPixelFormat strokeFormat() {
    // As a function-local static, the probe runs once, on the first call.
    static const CCTexture2DPixelFormat format = [] {
        auto* probe = new CCRenderTexture();
        // A 1x1 target is enough to learn whether the format can be drawn into.
        const bool drawable = probe->initWithWidth(1, 1, kPixelFormatRGBA4444);
        probe->release();
        if (drawable) return kPixelFormatRGBA4444;
        platform::logLine("CCStroke: RGBA4444 cannot be drawn into here; outlines use RGBA8888");
        return kPixelFormatRGBA8888;
    }();
    return format;
}

bool doubleScale() { return __ccContentScaleFactor == 2.0f; }

void scaleBoth(CCNode* node, float factor) {
    node->setScaleX(node->scaleX() * factor);
    node->setScaleY(node->scaleY() * factor);
}

}  // namespace

CCStroke* CCStroke::createStroke(CCSpritePlus* sprite, CCSpritePlus* owner, float thickness, ccColor3B color) {
    if (!sprite) return nullptr;
    CCAnimatedSprite* parts = dynamic_cast<CCAnimatedSprite*>(sprite);
    const CGSize size = parts ? parts->contentSize() : sprite->contentSize();
    return createStroke(sprite, owner, thickness, color, size.width, size.height);
}

CCStroke* CCStroke::createStroke(CCSpritePlus* sprite, CCSpritePlus* owner, float thickness, ccColor3B color,
                                 float width, float height) {
    auto* stroke = new CCStroke();
    return ccAutoreleased(stroke, stroke->initStroke(sprite, owner, thickness, color, width, height));
}

bool CCStroke::initStroke(CCSpritePlus* sprite, CCSpritePlus* owner, float thickness, ccColor3B color, float width,
                          float height) {
    if (!sprite || !sprite->texture()) return false;
    strokeSprite_ = sprite;
    // At scale factor 2, a width of 100, height 60 and thickness 8 become 50, 30 and 4, so the
    // target is 58x38.
    if (doubleScale()) width /= 2, height /= 2, thickness /= 2;
    strokeWidth_ = width;
    strokeHeight_ = height;
    // The base logs an incomplete framebuffer; that stroke is not made.
    if (!initWithWidth(static_cast<int>(2 * thickness + width), static_cast<int>(2 * thickness + height),
                       strokeFormat()))
        return false;
    CCSprite* display = this->sprite();
    // The display sprite is doubled to match the halving above.
    if (doubleScale()) {
        display->setScaleX(display->scaleX() * 2);
        display->setScaleY(display->scaleY() * 2);
    }
    // The content size comes from the display sprite, and the centre anchor centres the stroke on
    // its own position.
    const CGSize size = display->textureRect().size;
    setContentSize(size);
    setAnchorPoint(CGPointMake(0.5f, 0.5f));
    display->setPosition(CGPointMake(size.width / 2, size.height / 2));

    CCAnimatedSprite* parts = dynamic_cast<CCAnimatedSprite*>(sprite);
    usesParts_ = parts != nullptr;
    // There are 24 copies of each part, counting at least one part. For example, 5 parts give 120
    // quads and a plain sprite gives 24.
    const uint32_t capacity = kCopies * (usesParts_ ? std::max<uint32_t>(parts->countParts(), 1) : 1);
    batchNode_ = CCStrokeBatch::batchWithTexture(sprite->texture(), capacity);
    batchNode2_ = CCSpriteBatchNode::batchNodeWithTexture(sprite->texture());
    if (!batchNode_ || !batchNode2_) return false;
    batchNode_->retain();
    batchNode2_->retain();
    // Additive blending makes overlapping copies add up into the glow.
    batchNode_->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});

    pSprite_ = owner;
    size_ = thickness;
    color_ = color;
    // The destructor undoes this only while the sprite's stroke is still this one.
    sprite->strokeActive(this);
    updateStroke(color);
    // This is set after the first render, so the display sprite shows the result with normal alpha
    // blending.
    display->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    return true;
}

CCStroke::~CCStroke() {
    // forgetSprite nulls strokeSprite_, which skips this step.
    if (strokeSprite_ && strokeSprite_->spriteStroke() == this) strokeSprite_->strokeInactive();
    if (batchNode_) batchNode_->release();
    if (batchNode2_) batchNode2_->release();
}

bool CCStroke::setValueForKey(const std::string& key, float value) {
    if (key == "opacity") {
        // The value is clamped and rounded: 300 gives 255, -4 gives 0 and 127.6 gives 128.
        setOpacity(static_cast<uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0f), 255.0f))));
        return true;
    }
    return CCRenderTexture::setValueForKey(key, value);
}

void CCStroke::updateStroke(ccColor3B color) {
    CCSpritePlus* outlined = strokeSprite_;
    if (!outlined || !batchNode_) return;
    // This keeps the stroke alive while the owner, which holds it, detaches it; the release at the
    // end balances it.
    retain();
    if (pSprite_) pSprite_->detachNode(this);
    // Everything the render changes, to put back afterwards.
    CCNode* parent = outlined->parent();
    const CGPoint position = outlined->position();
    const int z = outlined->zOrder(), tag = outlined->tag();
    const float rotation = outlined->rotation();
    const ccColor3B oldColor = outlined->color();
    const bool flipped = outlined->flipX(), wasVisible = outlined->visible();

    outlined->setFlipX(false);
    // The retain keeps the sprite alive while it is out of every parent, and the removal does no
    // cleanup, so its actions and schedules survive the move.
    outlined->retain();
    if (parent) parent->removeChild(outlined, false);
    batchNode2_->addChild(outlined);
    const CGSize size = contentSize();
    // For the render, the sprite is centred in the target, unrotated, unflipped, tinted with the
    // stroke colour and visible.
    outlined->setPosition(CGPointMake(size.width / 2, size.height / 2));
    outlined->setRotation(0);
    color_ = color;
    outlined->setColor(color);
    outlined->setVisible(true);
    // Both sprites are halved for the render and doubled back afterwards, matching the halved size
    // given to the target.
    if (doubleScale()) {
        scaleBoth(outlined, 0.5f);
        scaleBoth(sprite(), 0.5f);
    }

    const CGPoint centre = outlined->position();
    // The target is cleared to fully transparent before the copies go in.
    beginWithClear(0, 0, 0, 0);
    stampCopies(centre);
    // Only batchNode_ is visited; batchNode2_ serves only as the sprite's temporary parent.
    batchNode_->visit();
    end();

    if (usesParts_) static_cast<CCAnimatedSprite*>(outlined)->dirtify();
    outlined->setFlipX(flipped);
    if (doubleScale()) {
        scaleBoth(outlined, 2);
        scaleBoth(sprite(), 2);
    }
    // Marking the sprite dirty makes its quad get recomputed at the restored pose.
    outlined->setDirty(true);
    batchNode2_->removeChild(outlined, false);
    if (parent) parent->addChild(outlined, z, tag);
    outlined->setPosition(position);
    outlined->setRotation(rotation);
    outlined->setColor(oldColor);
    outlined->setVisible(wasVisible);
    if (pSprite_) pSprite_->attachNode(this);
    outlined->release();
    release();
}

void CCStroke::stampCopies(CGPoint centre) {
    CCSpritePlus* outlined = strokeSprite_;
    CCArray* parts = usesParts_ ? outlined->children() : nullptr;
    const uint32_t partCount = parts ? parts->count() : 0;
    // Quads past the atlas capacity fixed at init are dropped. This matters when the sprite now
    // has more parts than it had then.
    const uint32_t capacity = batchNode_->textureAtlas()->capacity();
    uint32_t index = 0;
    for (int k = 0; k < kCopies; ++k) {
        const float r = k * kDegreesPerCopy * 0.017453292f;
        // With thickness 4, k = 0 gives the offset (0, 2), k = 6 gives (4, -2) and k = 12 gives
        // (0, -6).
        const CGPoint at = CGPointMake(centre.x + std::sin(r) * size_, centre.y + std::cos(r) * size_ - 0.5f * size_);
        const CGPoint offset = CGPointMake(at.x - centre.x, at.y - centre.y);
        if (k == 0) {
            // Every copy comes from this one placement, shifted.
            outlined->setPosition(at);
            outlined->setDirtyRecursively(true);
            outlined->updateTransform();
            for (uint32_t i = 0; i < partCount; ++i) static_cast<CCSprite*>(parts->objectAtIndex(i))->updateTransform();
        }
        if (!usesParts_) {
            if (index < capacity) batchNode_->transferQuadToIndex(outlined->quad(), index++, offset);
            continue;
        }
        // The part loop stops as soon as the atlas is full.
        for (uint32_t i = 0; i < partCount && index < capacity; ++i)
            batchNode_->transferQuadToIndex(static_cast<CCSprite*>(parts->objectAtIndex(i))->quad(), index++, offset);
    }
}

void CCStroke::removeStroke() {
    // This keeps the stroke alive while the owner detaches it.
    retain();
    if (pSprite_) pSprite_->detachNode(this);
    // When no MVObjectManager exists, the stroke just removes itself from its parent.
    if (MVObjectManager::hasSharedState()) {
        MVObjectManager::sharedState()->deactivateStroke(this);
    } else {
        removeFromParentAndCleanup(true);
    }
    release();
}

}  // namespace glimward
