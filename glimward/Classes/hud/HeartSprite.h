#pragma once
// One heart of the HUD's health row: a frame per value, 0 (empty) to 4 (full quarters).
#include "sprites/CCSprite.h"

namespace glimward {

class CCSpriteFrame;

class HeartSprite : public CCSprite {
public:
    // Autoreleased, value 4; null when the heart frames are missing.
    static HeartSprite* createHeartSprite();
    bool initHeartSprite();
    // Values outside 0 to 4 are clamped.
    void updateHeartValue(int value);
    int heartValue() const { return value_; }
    // "MVHeart_%02d_001.png" of the value, from the shared frame cache (null when missing).
    static CCSpriteFrame* spriteFrameForHeart(int value);

private:
    int value_ = 4;
};

}  // namespace glimward
