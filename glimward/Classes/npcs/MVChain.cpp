#include "MVChain.h"

#include <GLES/gl.h>

#include <cmath>

#include "textures/CCTexture2D.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
}  // namespace

bool chainSlopeDegrees(CGPoint p, CGPoint q, float* degrees) {
    const float dx = std::trunc(p.x - q.x), dy = std::trunc(p.y - q.y);
    if (dx == 0 && dy == 0) return false;
    // Straight up or down when the ends share a column: atan of an infinite slope.
    *degrees = dx == 0 ? (dy > 0 ? -90.0f : 90.0f) : -std::atan(dy / dx) * kRadiansToDegrees;
    return true;
}

MVChain* MVChain::createChain(const std::string& imageFile) {
    MVChain* chain = new MVChain();
    return ccAutoreleased(chain, chain->initChain(imageFile));
}

bool MVChain::initChain(const std::string& imageFile) {
    if (!initWithFile(imageFile) || !texture()) {
        platform::logLine("MVChain: cannot read chain image " + imageFile);
        return false;
    }
    setAnchorPoint(CGPointMake(0, 0.5f));
    // The image repeats along the chain's length.
    ccTexParams params;
    params.minFilter = GL_LINEAR;
    params.magFilter = GL_LINEAR;
    params.wrapS = GL_REPEAT;
    params.wrapT = GL_REPEAT;
    texture()->setTexParameters(params);
    hasPos_ = false;
    return true;
}

void MVChain::setPosition(CGPoint position) {
    CCSprite::setPosition(position);
    if (hasPos_) updateToPos(lastToPos_);
}

void MVChain::updateToPos(CGPoint end) {
    lastToPos_ = end;
    hasPos_ = true;
    const CGPoint p = position();
    float degrees = 0;
    if (chainSlopeDegrees(p, end, &degrees)) setRotation(end.x <= p.x ? degrees + 180 : degrees);
    const float length = std::sqrt((p.x - end.x) * (p.x - end.x) + (p.y - end.y) * (p.y - end.y));
    const CGRect current = textureRect();
    // Growing leftwards from the anchor keeps the links still at the ball's end.
    setTextureRect(CGRectMake(-length, current.origin.y, length, current.size.height));
}

}  // namespace glimward
