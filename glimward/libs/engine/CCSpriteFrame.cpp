/*
 * Describes a rectangle of a texture. frameWithTextureName returns an autoreleased frame while
 * copy returns one the caller owns, and both fill it through initWithTextureName, which always
 * succeeds.
 */
#include "CCSpriteFrame.h"

#include "ccCreate.h"

namespace glimward {

CCSpriteFrame* CCSpriteFrame::frameWithTextureName(unsigned textureName, CGRect rectInPixels) {
    CCSpriteFrame* frame = new CCSpriteFrame();
    // Not rotated, with no offset, and an original size equal to the rectangle's size.
    return ccAutoreleased(frame, frame->initWithTextureName(textureName, rectInPixels, false, CGPointZero,
                                                            rectInPixels.size));
}

bool CCSpriteFrame::initWithTextureName(unsigned textureName, CGRect rectInPixels, bool rotated,
                                        CGPoint offsetInPixels, CGSize originalSizeInPixels) {
    textureName_ = textureName;
    rectInPixels_ = rectInPixels;
    rotated_ = rotated;
    offsetInPixels_ = offsetInPixels;
    originalSizeInPixels_ = originalSizeInPixels;
    return true;
}

CCSpriteFrame* CCSpriteFrame::copy() const {
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->initWithTextureName(textureName_, rectInPixels_, rotated_, offsetInPixels_, originalSizeInPixels_);
    return frame;
}

}  // namespace glimward
