#pragma once
// What a sprite shows: a rectangle of a texture, in pixels. This is the least the actions need
// (texture identity, rectangle, rotated flag, offset, original size); the rendering side
// replaces it with the full frame over textures.
#include "CGGeometry.h"
#include "NSObject.h"

namespace glimward {

class CCSpriteFrame : public NSObject {
public:
    // Autoreleased. textureName is the GL name of the frame's texture.
    static CCSpriteFrame* frameWithTextureName(unsigned textureName, CGRect rectInPixels);
    bool initWithTextureName(unsigned textureName, CGRect rectInPixels, bool rotated, CGPoint offsetInPixels,
                             CGSize originalSizeInPixels);
    // A new frame owned by the caller, equal in every field.
    CCSpriteFrame* copy() const;

    unsigned textureName() const { return textureName_; }
    CGRect rectInPixels() const { return rectInPixels_; }
    bool rotated() const { return rotated_; }
    CGPoint offsetInPixels() const { return offsetInPixels_; }
    CGSize originalSizeInPixels() const { return originalSizeInPixels_; }

private:
    unsigned textureName_ = 0;
    CGRect rectInPixels_;
    bool rotated_ = false;
    CGPoint offsetInPixels_;
    CGSize originalSizeInPixels_;
};

}  // namespace glimward
