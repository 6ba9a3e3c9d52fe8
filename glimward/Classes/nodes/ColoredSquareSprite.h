#pragma once
// A flat-coloured rectangle with its own blend factors that can follow another node. Its corners
// come from the node's position at the moment of setSize (they do not move with the node later).
// With the default factors it draws unblended when opaque.
#include <string>

#include "nodes/CCNode.h"
#include "nodes/CCProtocols.h"
#include "base/ccTypes.h"

namespace glimward {

class ColoredSquareSprite : public CCNode, public CCRGBAProtocol {
public:
    // Autoreleased.
    static ColoredSquareSprite* squareWithColor(ccColor4B color, CGSize size);
    // 10 x 10, black, opaque.
    bool init() override;
    bool initWithColor(ccColor4B color, CGSize size);
    // "<ColoredSquareSprite = ADDRESS | Tag = t | Color = RRGGBBAA | Size = w,h>"
    std::string description() const override;

    // Corners (points) from the position now, in triangle-strip order; then the content size.
    void setSize(CGSize size);
    CGSize size() const { return size_; }
    void setContentSize(CGSize size) override { setSize(size); }
    // The strip's corners as drawn, in pixels.
    const CGPoint* squareVertices() const { return squareVertices_; }

    ccColor3B color() const override { return color_; }
    void setColor(ccColor3B color) override { color_ = color; }
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }
    ccBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) { blendFunc_ = blendFunc; }

    // The followed node (not retained); activate follows it every frame, deactivate stops.
    void setParentSprite(CCNode* node) { parentSprite_ = node; }
    CCNode* parentSprite() const { return parentSprite_; }
    void activate();
    void deactivate();
    void updateToParentPos(float dt);
    bool containsPoint(CGPoint point);

    void draw() override;

private:
    CGSize size_;
    uint8_t opacity_ = 255;
    ccColor3B color_;
    CGPoint squareVertices_[4];
    ccBlendFunc blendFunc_;
    CCNode* parentSprite_ = nullptr;
};

}  // namespace glimward
