/*
 * Holds what a sprite shows as plain fields: setDisplayFrame copies a frame's texture, rectangle,
 * rotation and offset in, displayedFrame builds a new frame back out of them, and isFrameDisplayed
 * compares by texture and rectangle. The key-value setter turns "opacity" into a byte, and other
 * keys go to CCNode.
 */
#include "CCSprite.h"

#include "CCSpriteFrame.h"
#include "CCActionInterval.h"
#include "ccCreate.h"

namespace glimward {

CCSprite* CCSprite::node() {
    CCSprite* sprite = new CCSprite();
    return ccAutoreleased(sprite, sprite->init());
}

bool CCSprite::init() {
    if (!CCNode::init()) return false;
    setAnchorPoint(CGPointMake(0.5f, 0.5f));
    opacity_ = 255;
    color_ = ccc3(255, 255, 255);
    return true;
}

bool CCSprite::setValueForKey(const std::string& key, float value) {
    if (key == "opacity") {
        setOpacity(ccByteFromFloat(value));
        return true;
    }
    return CCNode::setValueForKey(key, value);
}

CCSpriteFrame* CCSprite::displayedFrame() const {
    CCSpriteFrame* frame = new CCSpriteFrame();
    // The node's current content size becomes the frame's original size.
    return ccAutoreleased(frame, frame->initWithTextureName(textureName_, rectInPixels_, rectRotated_,
                                                            offsetInPixels_, contentSizeInPixels()));
}

bool CCSprite::isFrameDisplayed(const CCSpriteFrame* frame) const {
    // Offset, rotation and original size are not compared, so frames that differ only there count
    // as displayed.
    return CGRectEqualToRect(frame->rectInPixels(), rectInPixels_) && frame->textureName() == textureName_;
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
    offsetInPixels_ = frame->offsetInPixels();
    textureName_ = frame->textureName();
    rectRotated_ = frame->rotated();
    // setTextureRect first sets the content size to the rectangle's size; the next line then
    // replaces it with the frame's original size, so that value wins.
    setTextureRect(frame->rectInPixels());
    setContentSizeInPixels(frame->originalSizeInPixels());
}

void CCSprite::setTextureRect(CGRect rectInPixels) {
    rectInPixels_ = rectInPixels;
    setContentSizeInPixels(rectInPixels.size);
}

}  // namespace glimward
