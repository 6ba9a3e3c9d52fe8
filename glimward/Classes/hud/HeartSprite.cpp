/*
 * Draws one heart of the HUD row as one of five frames, for a value of 0 to 4 quarters, looked up
 * by name in the shared frame cache. createHeartSprite starts the heart full and gives null when
 * the full frame is missing. updateHeartValue clamps the value and swaps the frame, keeping the
 * old frame when the cache lacks the named one.
 */
#include "HeartSprite.h"

#include <algorithm>
#include <cstdio>

#include "sprites/CCSpriteFrameCache.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

HeartSprite* HeartSprite::createHeartSprite() {
    HeartSprite* heart = new HeartSprite();
    return ccAutoreleased(heart, heart->initHeartSprite());
}

bool HeartSprite::initHeartSprite() {
    CCSpriteFrame* full = spriteFrameForHeart(4);
    if (!full) {
        platform::logLine("HeartSprite: the heart frames are missing; no heart");
        return false;
    }
    value_ = 4;
    return initWithSpriteFrame(full);
}

CCSpriteFrame* HeartSprite::spriteFrameForHeart(int value) {
    char name[32];
    // The value is zero-padded to two digits, so 3 gives "MVHeart_03_001.png".
    std::snprintf(name, sizeof name, "MVHeart_%02d_001.png", value);
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
}

void HeartSprite::updateHeartValue(int value) {
    value = std::clamp(value, 0, 4);
    if (CCSpriteFrame* frame = spriteFrameForHeart(value)) setDisplayFrame(frame);
    // The clamped value is stored even when no frame was found.
    value_ = value;
}

}  // namespace glimward
