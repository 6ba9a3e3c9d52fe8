#pragma once
// A sprite drawn with blending off: parallax backdrops and opaque colour squares, where blending
// would only cost fill rate.
#include <string>

#include "sprites/CCSprite.h"

namespace glimward {

class CCSpriteNoBlend : public CCSprite {
public:
    // Autoreleased; null when there is no texture to be had.
    static CCSpriteNoBlend* spriteWithFile(const std::string& filename);
    static CCSpriteNoBlend* spriteWithTexture(CCTexture2D* texture);

    // Blending goes off for the sprite and is on again afterwards.
    void draw() override;
};

}  // namespace glimward
