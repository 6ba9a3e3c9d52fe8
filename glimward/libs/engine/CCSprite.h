#pragma once
// A node that shows a sprite frame with a colour and an opacity. This is the least the actions
// need (displayed frame, flips, colour and opacity); the rendering side replaces it with the
// textured, batched sprite.
#include <string>

#include "CCNode.h"
#include "CCProtocols.h"

namespace glimward {

class CCSpriteFrame;

class CCSprite : public CCNode, public CCRGBAProtocol {
public:
    static CCSprite* node();
    bool init() override;
    // Answers "opacity" besides the node's names.
    bool setValueForKey(const std::string& key, float value) override;

    // A new autoreleased frame describing what the sprite shows now.
    CCSpriteFrame* displayedFrame() const;
    virtual bool isFrameDisplayed(const CCSpriteFrame* frame) const;
    virtual void setDisplayFrame(CCSpriteFrame* frame);
    void setTextureRect(CGRect rectInPixels);
    CGRect textureRect() const { return rectInPixels_; }
    unsigned textureName() const { return textureName_; }

    bool flipX() const { return flipX_; }
    void setFlipX(bool flipX) { flipX_ = flipX; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool flipY) { flipY_ = flipY; }

    ccColor3B color() const override { return color_; }
    void setColor(ccColor3B color) override { color_ = color; }
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }

private:
    unsigned textureName_ = 0;
    CGRect rectInPixels_;
    bool rectRotated_ = false;
    CGPoint offsetInPixels_;
    bool flipX_ = false, flipY_ = false;
    ccColor3B color_{255, 255, 255};
    uint8_t opacity_ = 255;
};

}  // namespace glimward
