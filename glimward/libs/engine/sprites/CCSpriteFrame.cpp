/*
 * Holds one frame's rectangle in both points and pixels, kept in step by the two rectangle
 * setters. It also holds the rotation flag, the trim offset, the untrimmed size and a retained
 * texture that the destructor releases. Both factories and copy go through the pixel-based
 * initialiser.
 */
#include "sprites/CCSpriteFrame.h"

#include <cinttypes>
#include <cstdio>

#include "textures/CCTexture2D.h"
#include "base/ccCreate.h"
#include "base/ccTypes.h"

namespace glimward {

CCSpriteFrame* CCSpriteFrame::frameWithTexture(CCTexture2D* texture, CGRect rect) {
    CCSpriteFrame* frame = new CCSpriteFrame();
    return ccAutoreleased(frame, frame->initWithTexture(texture, rect));
}

CCSpriteFrame* CCSpriteFrame::frameWithTexture(CCTexture2D* texture, CGRect rectInPixels, bool rotated,
                                               CGPoint offsetInPixels, CGSize originalSizeInPixels) {
    CCSpriteFrame* frame = new CCSpriteFrame();
    return ccAutoreleased(frame, frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels,
                                                        originalSizeInPixels));
}

CCSpriteFrame::~CCSpriteFrame() {
    if (texture_) texture_->release();
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, CGRect rect) {
    // The point form converts once and reuses the pixel size as the untrimmed size, so the frame
    // counts as untrimmed with a zero offset.
    CGRect pixels = CC_RECT_POINTS_TO_PIXELS(rect);
    return initWithTexture(texture, pixels, false, CGPointZero, pixels.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, CGRect rectInPixels, bool rotated,
                                    CGPoint offsetInPixels, CGSize originalSizeInPixels) {
    setTexture(texture);
    setRectInPixels(rectInPixels);
    rotated_ = rotated;
    offsetInPixels_ = offsetInPixels;
    originalSizeInPixels_ = originalSizeInPixels;
    return true;
}

CCSpriteFrame* CCSpriteFrame::copy() const {
    CCSpriteFrame* frame = new CCSpriteFrame();
    // The copy shares the texture pointer, and setTexture takes a reference of its own for it.
    return ccInitialised(frame, frame->initWithTexture(texture_, rectInPixels_, rotated_, offsetInPixels_,
                                                       originalSizeInPixels_));
}

std::string CCSpriteFrame::description() const {
    char text[160];
    // A missing texture prints as name 0; the rectangle printed is the one in points.
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | TextureName=%u, Rect = (%.2f,%.2f,%.2f,%.2f)> rotated:%d",
                  reinterpret_cast<std::uintptr_t>(this), texture_ ? texture_->name() : 0u, rect_.origin.x,
                  rect_.origin.y, rect_.size.width, rect_.size.height, rotated_ ? 1 : 0);
    return "<" + className() + text;
}

void CCSpriteFrame::setRect(CGRect rect) {
    rect_ = rect;
    rectInPixels_ = CC_RECT_POINTS_TO_PIXELS(rect);
}

void CCSpriteFrame::setRectInPixels(CGRect rectInPixels) {
    rectInPixels_ = rectInPixels;
    rect_ = CC_RECT_PIXELS_TO_POINTS(rectInPixels);
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
    // Retaining before releasing means that setting the frame's own texture again never frees it
    // in between.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

}  // namespace glimward
