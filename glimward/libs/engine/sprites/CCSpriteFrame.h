#pragma once
// One picture inside a texture: its rectangle, whether it is stored turned 90 degrees clockwise,
// and how it was trimmed (offset of the trimmed centre, size before trimming), so that a sprite
// showing it keeps the untrimmed size and position. A frame may have no texture (an animation
// frame whose file did not load).
#include <string>

#include "base/CGGeometry.h"
#include "base/NSObject.h"

namespace glimward {

class CCTexture2D;

class CCSpriteFrame : public NSObject {
public:
    // Autoreleased. The rectangle in points; no rotation, no offset, untrimmed.
    static CCSpriteFrame* frameWithTexture(CCTexture2D* texture, CGRect rect);
    // Autoreleased. Every value in texture pixels.
    static CCSpriteFrame* frameWithTexture(CCTexture2D* texture, CGRect rectInPixels, bool rotated,
                                           CGPoint offsetInPixels, CGSize originalSizeInPixels);
    ~CCSpriteFrame() override;
    bool initWithTexture(CCTexture2D* texture, CGRect rect);
    bool initWithTexture(CCTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offsetInPixels,
                         CGSize originalSizeInPixels);
    // A new frame owned by the caller, sharing the texture.
    CCSpriteFrame* copy() const;
    // "<CCSpriteFrame = ADDRESS | TextureName=n, Rect = (x,y,w,h)> rotated:r"
    std::string description() const override;

    // Each rectangle setter also sets the other through the content scale factor.
    CGRect rect() const { return rect_; }
    void setRect(CGRect rect);
    CGRect rectInPixels() const { return rectInPixels_; }
    void setRectInPixels(CGRect rectInPixels);
    bool rotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    CGPoint offsetInPixels() const { return offsetInPixels_; }
    void setOffsetInPixels(CGPoint offset) { offsetInPixels_ = offset; }
    CGSize originalSizeInPixels() const { return originalSizeInPixels_; }
    void setOriginalSizeInPixels(CGSize size) { originalSizeInPixels_ = size; }
    CCTexture2D* texture() const { return texture_; }
    void setTexture(CCTexture2D* texture);

private:
    CGRect rect_;
    CGRect rectInPixels_;
    bool rotated_ = false;
    CGPoint offsetInPixels_;
    CGSize originalSizeInPixels_;
    CCTexture2D* texture_ = nullptr;
};

}  // namespace glimward
