#pragma once
// The heart-piece display: a heart of four quarters, lit for the pieces the player holds. Fading
// the container fades the quarters.
#include "sprites/CCSprite.h"

namespace glimward {

class CCSpriteFrame;
class CCTexture2D;

class HeartContainer : public CCSprite {
public:
    // Autoreleased; null when the quarter frames are missing.
    static HeartContainer* createHeartContainerWithTexture(CCTexture2D* texture);
    bool initHeartContainerWithTexture(CCTexture2D* texture);
    ~HeartContainer() override;

    // Lights top-left, bottom-left, bottom-right, top-right for counts 1 to 4.
    void updateHeartContainer(int count);
    void setOpacity(uint8_t opacity) override;

    // Whether quarter k (1 to 4, in the lighting order) shows its lit frame.
    bool quarterLit(int k) const;

private:
    CCSprite* quarter(int k) const;

    CCSpriteFrame* topOn_ = nullptr;
    CCSpriteFrame* topOff_ = nullptr;
    CCSpriteFrame* bottomOn_ = nullptr;
    CCSpriteFrame* bottomOff_ = nullptr;
    CCSprite* tl_ = nullptr;
    CCSprite* tr_ = nullptr;
    CCSprite* bl_ = nullptr;
    CCSprite* br_ = nullptr;
};

}  // namespace glimward
