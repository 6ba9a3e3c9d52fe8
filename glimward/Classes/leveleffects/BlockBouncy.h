#pragma once
// A bouncy block ("bouncy"): throws an actor that lands on it by a fixed push and squashes and
// stretches. Only its child sprite draws; it scales from its bottom edge.
#include "Block.h"

namespace glimward {

class BlockBouncy : public Block {
public:
    // Autoreleased; null (logged) when the frame is unknown.
    static BlockBouncy* blockWithTexture(const std::string& frameName);
    bool initWithSpriteFrameName(const std::string& frameName) override;

    // Restarts from scale (1, 1) on every bounce.
    void playBounceAnimation();
    void setWidthAndHeight() override;
    void setOpacity(uint8_t opacity) override;

    float bounceX() const { return bounceX_; }
    void setBounceX(float push) { bounceX_ = push; }
    float bounceY() const { return bounceY_; }
    void setBounceY(float push) { bounceY_ = push; }
    CCSprite* sprite() const { return sprite_; }

private:
    CCSprite* sprite_ = nullptr;  // a child
    CGSize frameSize_;
    float bounceX_ = 0, bounceY_ = 0;
};

}  // namespace glimward
