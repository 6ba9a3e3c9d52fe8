/*
 * A solid rectangle drawn with fixed-function GL from four precomputed corners and one colour.
 * setSize bakes the corners in from the current position. draw turns off texturing and the
 * per-vertex arrays for the strip and restores them after it. activate schedules updateToParentPos
 * every frame to keep the square over another node, converting between the two nodes' parent
 * spaces.
 */
#include "ColoredSquareSprite.h"

#include <GLES/gl.h>

#include <cstdio>

#include "base/ccCreate.h"

namespace glimward {

ColoredSquareSprite* ColoredSquareSprite::squareWithColor(ccColor4B color, CGSize size) {
    auto* square = new ColoredSquareSprite();
    return ccAutoreleased(square, square->initWithColor(color, size));
}

bool ColoredSquareSprite::init() {
    if (!CCNode::init()) return false;
    opacity_ = 255;
    color_ = ccColor3B{0, 0, 0};
    // These premultiplied-alpha factors are what draw treats as the default.
    blendFunc_ = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setSize(CGSize{10, 10});
    return true;
}

bool ColoredSquareSprite::initWithColor(ccColor4B color, CGSize size) {
    if (!init()) return false;
    setSize(size);
    setColor(ccColor3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

std::string ColoredSquareSprite::description() const {
    char text[160];
    std::snprintf(text, sizeof text, "<%s = %08lX | Tag = %i | Color = %02X%02X%02X%02X | Size = %f,%f>",
                  className().c_str(), static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), tag(), color_.r,
                  color_.g, color_.b, opacity_, size_.width, size_.height);
    return text;
}

void ColoredSquareSprite::setSize(CGSize size) {
    size_ = size;
    const CGPoint p = position();
    // Corners are scaled to pixels: position (50, 20), size 10 × 4 and scale 2 give a first corner
    // of (90, 36).
    const float scale = __ccContentScaleFactor;
    const float halfW = size.width / 2, halfH = size.height / 2;
    const CGPoint corners[4] = {{p.x - halfW, p.y - halfH}, {p.x + halfW, p.y - halfH},
                                {p.x - halfW, p.y + halfH}, {p.x + halfW, p.y + halfH}};
    for (int i = 0; i < 4; ++i) squareVertices_[i] = CGPoint{corners[i].x * scale, corners[i].y * scale};
    CCNode::setContentSize(size);
}

void ColoredSquareSprite::activate() { schedule(&ColoredSquareSprite::updateToParentPos); }

// This removes every scheduled selector of this node, not only the follow.
void ColoredSquareSprite::deactivate() { unscheduleAllSelectors(); }

void ColoredSquareSprite::updateToParentPos(float dt) {
    if (!parentSprite_ || !parentSprite_->parent() || !parent()) return;
    // The followed node's position goes to world space through its own parent, then into this
    // node's parent space.
    const CGPoint world = parentSprite_->parent()->convertToWorldSpace(parentSprite_->position());
    setPosition(parent()->convertToNodeSpace(world));
}

bool ColoredSquareSprite::containsPoint(CGPoint point) { return CGRectContainsPoint(boundingBox(), point); }

void ColoredSquareSprite::draw() {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glVertexPointer(2, GL_FLOAT, 0, squareVertices_);
    // The colour goes to GL unscaled by opacity, so it is not premultiplied.
    glColor4f(color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f, opacity_ / 255.0f);
    const bool defaultBlend = blendFunc_.src == GL_ONE && blendFunc_.dst == GL_ONE_MINUS_SRC_ALPHA;
    // Custom factors are used as given. With the default ones, an opaque square replaces what lies
    // under it, and a translucent one uses straight alpha to match the unpremultiplied colour.
    if (!defaultBlend)
        glBlendFunc(blendFunc_.src, blendFunc_.dst);
    else if (opacity_ == 255)
        glBlendFunc(GL_ONE, GL_ZERO);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The premultiplied factors and the client states are put back after the strip.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

}  // namespace glimward
