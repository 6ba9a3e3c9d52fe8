/*
 * Draws part of an image as a few textured vertices, taking texture, colour, opacity, flips and
 * blend function from a retained sprite. setPercentage clamps the value and calls updateProgress,
 * which picks updateRadial or updateBar. updateRadial builds a fan from the anchor point, through
 * 12 o'clock, round the passed corners to where the sweep ray meets the border. updateBar builds a
 * four-vertex strip whose moving edge follows the percentage. Points are worked out in texture
 * coordinates, and setVertex turns each into a position and flipped texture coordinates. draw
 * sends the interleaved array to GL.
 */
#include "nodes/CCProgressTimer.h"

#include <GLES/gl.h>

#include <cfloat>
#include <cstddef>

#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "support/CGPointExtension.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

constexpr float kTwoPi = 6.2831855f;
// The corners in sweep order, two bits each: read forwards for clockwise, backwards for counter-clockwise.
constexpr unsigned kProgressTextureCoords = 0x1E;
constexpr size_t kBarVertices = 4;

}  // namespace

CCProgressTimer* CCProgressTimer::progressWithFile(const std::string& filename) {
    CCProgressTimer* timer = new CCProgressTimer();
    return ccAutoreleased(timer, timer->initWithFile(filename));
}

CCProgressTimer* CCProgressTimer::progressWithTexture(CCTexture2D* texture) {
    CCProgressTimer* timer = new CCProgressTimer();
    return ccAutoreleased(timer, timer->initWithTexture(texture));
}

bool CCProgressTimer::initWithFile(const std::string& filename) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    return texture && initWithTexture(texture);
}

bool CCProgressTimer::initWithTexture(CCTexture2D* texture) {
    if (!CCNode::init()) return false;
    CCSprite* sprite = CCSprite::spriteWithTexture(texture);
    if (!sprite) return false;
    sprite_ = sprite;
    // The timer holds its own reference, released by the destructor or setSprite.
    sprite_->retain();
    percentage_ = 0;
    // No geometry yet: draw shows nothing until setPercentage changes the value away from 0.
    vertexData_.clear();
    setAnchorPoint(CGPointMake(0.5f, 0.5f));
    setContentSize(sprite_->contentSize());
    type_ = kCCProgressTimerTypeRadialCCW;
    return true;
}

CCProgressTimer::~CCProgressTimer() {
    if (sprite_) sprite_->release();
}

bool CCProgressTimer::setValueForKey(const std::string& key, float value) {
    if (key == "percentage") {
        setPercentage(value);
        return true;
    }
    return CCNode::setValueForKey(key, value);
}

void CCProgressTimer::setPercentage(float percentage) {
    // Compares the unclamped value, so 150 on a timer at 100 still clamps to 100 and rebuilds.
    if (percentage == percentage_) return;
    percentage_ = clampf(percentage, 0, 100);
    updateProgress();
}

void CCProgressTimer::setType(int type) {
    if (type == type_) return;
    // Two types can need the same vertex count, so emptying the array forces allocateVertices to
    // report a change and the fixed vertices to be rewritten.
    vertexData_.clear();
    type_ = type;
}

void CCProgressTimer::setSprite(CCSprite* sprite) {
    if (sprite == sprite_) return;
    // The new sprite is retained before the old one is released; the geometry is dropped because
    // the texture may differ.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    vertexData_.clear();
}

// ---- geometry ----

void CCProgressTimer::updateProgress() {
    switch (type_) {
        case kCCProgressTimerTypeRadialCCW:
        case kCCProgressTimerTypeRadialCW:
            updateRadial();
            break;
        case kCCProgressTimerTypeHorizontalBarLR:
        case kCCProgressTimerTypeHorizontalBarRL:
        case kCCProgressTimerTypeVerticalBarBT:
        case kCCProgressTimerTypeVerticalBarTB:
            updateBar();
            break;
        default:
            break;
    }
}

ccTex2F CCProgressTimer::textureScale() const {
    CCTexture2D* texture = sprite_ ? sprite_->texture() : nullptr;
    // The fraction of the texture the image covers; zero without a sprite or texture.
    return texture ? ccTex2F{texture->maxS(), texture->maxT()} : ccTex2F{0, 0};
}

ccVertex2F CCProgressTimer::vertexFromTexCoord(CGPoint texCoord) const {
    CCTexture2D* texture = sprite_ ? sprite_->texture() : nullptr;
    if (!texture) return ccVertex2F{0, 0};
    const CGSize size = texture->contentSizeInPixels();
    // Scales to pixels and turns v, which runs down the image, into y, which runs up: a 100 x 50
    // image with maxS = maxT = 1 maps (0.5, 0) to (50, 50), the top middle.
    return ccVertex2F{size.width * texCoord.x / texture->maxS(), size.height * (1 - texCoord.y / texture->maxT())};
}

CGPoint CCProgressTimer::boundaryTexCoord(int index) const {
    if (index < 0 || index > 3) return CGPointZero;
    // Counter-clockwise index i reads the same bit pair as clockwise index 3 - i, so both types
    // visit the same corners in opposite order.
    if (type_ == kCCProgressTimerTypeRadialCW)
        return CGPointMake((kProgressTextureCoords >> (2 * index + 1)) & 1, (kProgressTextureCoords >> (2 * index)) & 1);
    if (type_ == kCCProgressTimerTypeRadialCCW)
        return CGPointMake((kProgressTextureCoords >> (7 - 2 * index)) & 1, (kProgressTextureCoords >> (6 - 2 * index)) & 1);
    return CGPointZero;
}

// The texture point and the position from it, mirrored in texture space when the sprite is flipped.
void CCProgressTimer::setVertex(size_t index, CGPoint texCoord) {
    const ccTex2F tMax = textureScale();
    ccV2F_C4B_T2F& vertex = vertexData_[index];
    vertex.vertices = vertexFromTexCoord(texCoord);
    vertex.texCoords = ccTex2F{texCoord.x, texCoord.y};
    // Mirrors within the covered part: with maxS 0.8, u = 0.2 becomes 0.6.
    if (sprite_->flipX()) vertex.texCoords.u = tMax.u - vertex.texCoords.u;
    if (sprite_->flipY()) vertex.texCoords.v = tMax.v - vertex.texCoords.v;
}

bool CCProgressTimer::allocateVertices(size_t count) {
    if (vertexData_.size() == count) return false;
    // New vertices are zeroed and coloured; the caller writes their positions only when this
    // returns true.
    vertexData_.assign(count, ccV2F_C4B_T2F{});
    updateColor();
    return true;
}

void CCProgressTimer::updateRadial() {
    if (!sprite_) return;
    const ccTex2F scale = textureScale();
    const CGPoint tMax = CGPointMake(scale.u, scale.v);
    // The sweep centre is the anchor scaled into texture space: anchor (0.5, 0.5) with maxS 0.8
    // and maxT 0.5 gives (0.4, 0.25).
    const CGPoint mid = ccpCompMult(anchorPoint(), tMax);
    const float alpha = percentage_ / 100;
    const float angle = kTwoPi * (type_ == kCCProgressTimerTypeRadialCW ? alpha : 1 - alpha);
    // Texture v of 0 is the image's top edge, so this is the 12 o'clock point.
    const CGPoint topMid = CGPointMake(mid.x, 0);
    const CGPoint percentagePt = ccpRotateByAngle(topMid, mid, angle);

    int index = 0;
    CGPoint hit = topMid;
    // A full sweep passes all four corners and ends at topMid, which hit already holds; at 0, hit
    // also stays topMid.
    if (alpha == 1) {
        index = 4;
    } else if (alpha != 0) {
        float minT = FLT_MAX;
        // The top edge is split at 12 o'clock: edge 0 is its first half, edge 4 its second.
        for (int i = 0; i <= 4; ++i) {
            CGPoint a = ccpCompMult(boundaryTexCoord(i % 4), tMax);
            CGPoint b = ccpCompMult(boundaryTexCoord((i + 3) % 4), tMax);
            if (i == 0) b = ccpLerp(a, b, 0.5f);
            if (i == 4) a = ccpLerp(a, b, 0.5f);
            float s = 0, t = 0;
            // s measures along the edge and t along the ray from mid through percentagePt;
            // parallel lines give no crossing.
            if (!ccpLineIntersect(a, b, mid, percentagePt, &s, &t)) continue;
            // A half edge counts only when the ray crosses within it.
            if ((i == 0 || i == 4) && !(s >= 0 && s <= 1)) continue;
            // The nearest crossing ahead of the centre wins, and index becomes the number of
            // corners passed.
            if (t >= 0 && t < minT) {
                minT = t;
                index = i;
            }
        }
        // A ray that meets no edge (an anchor far outside the image) ends at its own point.
        hit = minT == FLT_MAX ? percentagePt : ccpAdd(mid, ccpMult(ccpSub(percentagePt, mid), minT));
    }

    // Centre, 12 o'clock, the passed corners and the end point: one corner passed gives four
    // vertices, a full sweep seven.
    const size_t count = static_cast<size_t>(index) + 3;
    // The same count means the same corners, so only the end point needs rewriting.
    if (allocateVertices(count)) {
        setVertex(0, mid);
        setVertex(1, topMid);
        for (int i = 0; i < index; ++i) setVertex(static_cast<size_t>(i) + 2, ccpCompMult(boundaryTexCoord(i), tMax));
    }
    setVertex(count - 1, hit);
}

void CCProgressTimer::updateBar() {
    if (!sprite_) return;
    const ccTex2F tMax = textureScale();
    const float alpha = percentage_ / 100;
    // A fresh array gets its fixed edge here. Horizontal bars pair vertices 0 with 1 and 2 with 3;
    // vertical bars pair 0 with 2 and 1 with 3.
    if (allocateVertices(kBarVertices)) {
        switch (type_) {
            case kCCProgressTimerTypeHorizontalBarLR:
                setVertex(0, CGPointMake(0, 0));
                setVertex(1, CGPointMake(0, tMax.v));
                break;
            case kCCProgressTimerTypeHorizontalBarRL:
                setVertex(2, CGPointMake(tMax.u, tMax.v));
                setVertex(3, CGPointMake(tMax.u, 0));
                break;
            case kCCProgressTimerTypeVerticalBarBT:
                setVertex(1, CGPointMake(0, tMax.v));
                setVertex(3, CGPointMake(tMax.u, tMax.v));
                break;
            case kCCProgressTimerTypeVerticalBarTB:
                setVertex(0, CGPointMake(0, 0));
                setVertex(2, CGPointMake(tMax.u, 0));
                break;
        }
    }
    switch (type_) {
        case kCCProgressTimerTypeHorizontalBarLR:
            setVertex(3, CGPointMake(tMax.u * alpha, tMax.v));
            // At 50 percent with maxS 1, the right edge stands at u = 0.5.
            setVertex(2, CGPointMake(tMax.u * alpha, 0));
            break;
        case kCCProgressTimerTypeHorizontalBarRL:
            setVertex(1, CGPointMake(tMax.u * (1 - alpha), 0));
            setVertex(0, CGPointMake(tMax.u * (1 - alpha), tMax.v));
            break;
        case kCCProgressTimerTypeVerticalBarBT:
            setVertex(0, CGPointMake(0, tMax.v * (1 - alpha)));
            // The top edge rises from v = maxT at 0 percent to v = 0 at 100.
            setVertex(2, CGPointMake(tMax.u, tMax.v * (1 - alpha)));
            break;
        case kCCProgressTimerTypeVerticalBarTB:
            setVertex(1, CGPointMake(0, tMax.v * alpha));
            setVertex(3, CGPointMake(tMax.u, tMax.v * alpha));
            break;
    }
}

void CCProgressTimer::updateColor() {
    if (!sprite_) return;
    const ccColor3B c = sprite_->color();
    const uint8_t opacity = sprite_->opacity();
    ccColor4B color{c.r, c.g, c.b, opacity};
    CCTexture2D* texture = sprite_->texture();
    if (texture && texture->hasPremultipliedAlpha()) {
        // Premultiplied textures need colour scaled by opacity: red 200 at opacity 128 becomes 200
        // x 128 / 255 = 100.
        color.r = static_cast<uint8_t>(c.r * opacity / 255);
        color.g = static_cast<uint8_t>(c.g * opacity / 255);
        color.b = static_cast<uint8_t>(c.b * opacity / 255);
    }
    for (ccV2F_C4B_T2F& vertex : vertexData_) vertex.colors = color;
}

// ---- drawing ----

void CCProgressTimer::draw() {
    if (vertexData_.empty() || !sprite_) return;
    const ccBlendFunc blend = sprite_->blendFunc();
    // The blend function is set only when it differs from the one restored at the end.
    const bool newBlend = blend.src != GL_ONE || blend.dst != GL_ONE_MINUS_SRC_ALPHA;
    if (newBlend) glBlendFunc(blend.src, blend.dst);
    CCTexture2D* texture = sprite_->texture();
    glBindTexture(GL_TEXTURE_2D, texture ? texture->name() : 0);
    const char* base = reinterpret_cast<const char*>(vertexData_.data());
    constexpr GLsizei stride = sizeof(ccV2F_C4B_T2F);
    glVertexPointer(2, GL_FLOAT, stride, base + offsetof(ccV2F_C4B_T2F, vertices));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + offsetof(ccV2F_C4B_T2F, colors));
    glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(ccV2F_C4B_T2F, texCoords));
    // Bar types are numbered 2 to 5; radial types draw as a fan round vertex 0, the centre.
    const bool bar = type_ >= kCCProgressTimerTypeHorizontalBarLR && type_ <= kCCProgressTimerTypeVerticalBarTB;
    glDrawArrays(bar ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(vertexData_.size()));
    if (newBlend) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace glimward
