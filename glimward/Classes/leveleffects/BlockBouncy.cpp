/*
 * Builds a block whose visible part is a child sprite made from a sprite frame, while the block's
 * own texture rect is empty, so the block itself draws nothing. The sprite is anchored at its
 * bottom centre and moved down by half the frame height, so squash and stretch keep the bottom
 * edge fixed. The collision size is the frame size times scale and inset, and opacity is passed on
 * to the sprite.
 */
#include "BlockBouncy.h"

#include "actions/CCActionInterval.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {
namespace {

// The tag lets a new bounce stop the one still running.
constexpr int kBounceTag = 114;

}  // namespace

BlockBouncy* BlockBouncy::blockWithTexture(const std::string& frameName) {
    auto* block = new BlockBouncy();
    // On failure the block is released at once rather than autoreleased.
    if (block->initWithSpriteFrameName(frameName)) {
        block->autorelease();
        return block;
    }
    platform::logLine("BlockBouncy: unknown frame \"" + frameName + "\"");
    block->release();
    return nullptr;
}

bool BlockBouncy::initWithSpriteFrameName(const std::string& frameName) {
    if (!Block::init()) return false;
    baseBlockSetup();
    sprite_ = CCSprite::spriteWithSpriteFrameName(frameName);
    if (!sprite_) return false;
    frameSize_ = sprite_->textureRect().size;
    sprite_->setAnchorPoint(CGPointMake(0.5f, 0));
    sprite_->setPosition(CGPointMake(0, -frameSize_.height / 2));
    addChild(sprite_);
    setTexture(sprite_->texture());
    // The block shares the sprite's texture but draws an empty rect.
    setTextureRect(CGRectZero);
    return true;
}

void BlockBouncy::playBounceAnimation() {
    sprite_->stopActionByTag(kBounceTag);
    // Resets the scale so an interrupted bounce does not start from a squashed size.
    sprite_->setScaleX(1);
    sprite_->setScaleY(1);
    // Squashes wide, stretches tall, then settles, over 0.375 s in all.
    CCAction* bounce = CCSequence::actions(CCScaleTo::actionWithDuration(0.075f, 1.2f, 0.6f),
                                           CCScaleTo::actionWithDuration(0.15f, 0.6f, 1.2f),
                                           CCScaleTo::actionWithDuration(0.15f, 1.0f, 1.0f));
    bounce->setTag(kBounceTag);
    sprite_->runAction(bounce);
}

void BlockBouncy::setWidthAndHeight() {
    // For example, a 64-wide frame at scaleX 1 and inset 0.8 gives a width of 51.2.
    setSpriteWidth(frameSize_.width * scaleX() * inset());
    setSpriteHeight(frameSize_.height * scaleY() * inset());
    setBaseWidthAndHeight();
}

void BlockBouncy::setOpacity(uint8_t opacity) {
    Block::setOpacity(opacity);
    // The sprite is null when init failed before it was made.
    if (sprite_) sprite_->setOpacity(opacity);
}

}  // namespace glimward
