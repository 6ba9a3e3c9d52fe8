#pragma once
// A sprite that adds its colour to the texture instead of multiplying it: white shows the
// sprite's shape in white (the enemies' hit flash). Alpha is the texture's times the sprite's.
#include "sprites/CCSprite.h"

namespace glimward {

class CCSpriteSolid : public CCSprite {
public:
    // Autoreleased; null when there is no texture.
    static CCSpriteSolid* spriteWithTexture(CCTexture2D* texture);
    static CCSpriteSolid* spriteWithSpriteFrameName(const std::string& name);

    void draw() override;
};

}  // namespace glimward
