/*
 * Draws a texture as a nine-slice grid. The cap sizes are stored in points and pixels at init.
 * scale9 then fixes the size and fills the 24 vertices: texture coordinates from the texture rect,
 * positions from the size, and colours. For that reason it has to run after the texture and rect
 * are set. When the texture has premultiplied alpha, opacity is folded into the RGB. draw emits
 * the grid row by row and switches the blend function only when it differs from the premultiplied
 * default.
 */
#include "CCSpriteScale9.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstddef>

#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {

// The premultiplied blend is the default that draw restores; the straight blend is for textures
// without premultiplied alpha.
constexpr ccBlendFunc kPremultipliedBlend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr ccBlendFunc kStraightBlend{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

// Points are multiplied by the content scale factor. Example: 16 points at factor 2 gives 32
// pixels.
CGSize toPixels(CGSize size) { return CGSize{size.width * __ccContentScaleFactor, size.height * __ccContentScaleFactor}; }

}  // namespace

CCSpriteScale9* CCSpriteScale9::spriteWithFile(const char* file, float leftCapWidth, float topCapHeight) {
    auto* sprite = new CCSpriteScale9();
    return ccAutoreleased(sprite, sprite->initWithFile(file, leftCapWidth, topCapHeight));
}

CCSpriteScale9::~CCSpriteScale9() {
    if (texture_) texture_->release();
}

bool CCSpriteScale9::initWithFile(const char* file, float leftCapWidth, float topCapHeight) {
    NSAssert(file != nullptr, "Invalid filename for sprite");
    capSize_ = CGSize{leftCapWidth, topCapHeight};
    // The pixel size of the caps is taken once, with the scale factor in force at init.
    capSizeInPixels_ = toPixels(capSize_);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool CCSpriteScale9::initWithTexture(CCTexture2D* texture) {
    NSAssert(texture != nullptr, "Invalid texture for sprite");
    const CGSize size = texture->contentSize();
    return initWithTexture(texture, CGRectMake(0, 0, size.width, size.height));
}

bool CCSpriteScale9::initWithTexture(CCTexture2D* texture, CGRect rect) {
    NSAssert(texture != nullptr, "Invalid texture for sprite");
    if (!init()) return false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool CCSpriteScale9::init() {
    if (!CCNode::init()) return false;
    opacityModifyRGB_ = true;
    opacity_ = 255;
    color_ = colorUnmodified_ = ccColor3B{255, 255, 255};
    blendFunc_ = kPremultipliedBlend;
    // With no texture, updateBlendFunc picks the straight blend and turns off the opacity folding
    // until a texture arrives.
    setTexture(nullptr);
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    vertexData_.fill(ccScale9Vertex{});
    // An empty rect; updateTextureCoords returns early here because no texture is set yet.
    setTextureRectInPixels(CGRectZero, CGSizeZero);
    return true;
}

void CCSpriteScale9::setTextureRect(CGRect rect) {
    const CGRect inPixels = CC_RECT_POINTS_TO_PIXELS(rect);
    setTextureRectInPixels(inPixels, inPixels.size);
}

void CCSpriteScale9::setTextureRectInPixels(CGRect rect, CGSize) {
    rectInPixels_ = rect;
    rect_ = CC_RECT_PIXELS_TO_POINTS(rect);
    // Texture coordinates are rebuilt from the new rect, but positions wait for scale9.
    updateTextureCoords(rectInPixels_);
}

void CCSpriteScale9::scale9(CGSize size) {
    spriteSize_ = size;
    spriteSizeInPixels_ = toPixels(size);
    // The steps run in this order: size, then texture coordinates, then positions, then colours,
    // so all 24 vertices are complete after one call.
    setContentSize(size);
    updateTextureCoords(rectInPixels_);
    updateVertices();
    updateColor();
}

void CCSpriteScale9::adaptiveScale9(CGSize size) {
    spriteSize_ = size;
    // A grid of no extent draws nothing; dividing by f = 0 would give infinite vertices.
    if (!(size.width > 0) || !(size.height > 0)) {
        scale9(CGSizeZero);
        setScale(1);
        return;
    }
    // Example with 16-point caps: a size of 20 x 40 is narrower than 32, so f becomes 0.625, while
    // a height of 40 leaves f unchanged. The grid is then built at 32 x 64 and scaled by 0.625
    // back to 20 x 40.
    float f = 1;
    if (size.width < 2 * capSize_.width) f = std::min(size.width / (2 * capSize_.width), 1.0f);
    if (size.height < 2 * capSize_.height && size.height / (2 * capSize_.height) < f)
        f = size.height / (2 * capSize_.height);
    scale9(CGSize{size.width / f, size.height / f});
    setScale(f);
}

void CCSpriteScale9::updateTextureCoords(CGRect rect) {
    if (!texture_) return;
    const float tw = static_cast<float>(texture_->pixelsWide());
    const float th = static_cast<float>(texture_->pixelsHigh());
    const float cw = capSizeInPixels_.width, ch = capSizeInPixels_.height;
    const float uLeft = rect.origin.x / tw;
    const float uRight = uLeft + rect.size.width / tw;
    // Column lines run from left to right: the rect's left edge, the end of the left cap, the
    // start of the right cap, and the right edge. Example: a 64-pixel-wide texture with the whole
    // rect and 16-pixel caps gives 0, 0.25, 0.75 and 1.
    const float u[4] = {uLeft, uLeft + cw / tw, uRight - cw / tw, uRight};
    // v grows downwards in the image: the top line takes vTop.
    const float vTop = rect.origin.y / th;
    const float vBottom = vTop + rect.size.height / th;
    const float vCapTop = vTop + ch / th, vCapBottom = vBottom - ch / th;
    // Each row is a band between two horizontal lines, and its vertices alternate between them. In
    // order, the bands are the top cap, the middle, and the bottom cap.
    const float rowV[3][2] = {{vTop, vCapTop}, {vCapBottom, vCapTop}, {vBottom, vCapBottom}};
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 2; ++i) {
                ccScale9Vertex& vertex = vertexData_[row * kVerticesPerRow + k * 2 + i];
                vertex.u = u[k];
                vertex.v = rowV[row][i];
            }
}

void CCSpriteScale9::updateVertices() {
    const float w = spriteSizeInPixels_.width, h = spriteSizeInPixels_.height;
    const float cw = capSizeInPixels_.width, ch = capSizeInPixels_.height;
    const float x[4] = {0, cw, w - cw, w};
    // These band lines match the v rows above: y = h pairs with vTop, h − ch with vCapTop, ch with
    // vCapBottom, and 0 with vBottom.
    const float rowY[3][2] = {{h, h - ch}, {ch, h - ch}, {0, ch}};
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 2; ++i) {
                ccScale9Vertex& vertex = vertexData_[row * kVerticesPerRow + k * 2 + i];
                vertex.x = x[k];
                vertex.y = rowY[row][i];
            }
}

void CCSpriteScale9::updateColor() {
    // Every vertex gets the same colour, taken from color_, which already holds the folded opacity
    // when folding is on.
    for (ccScale9Vertex& vertex : vertexData_) {
        vertex.r = color_.r / 255.0f;
        vertex.g = color_.g / 255.0f;
        vertex.b = color_.b / 255.0f;
        vertex.a = opacity_ / 255.0f;
    }
}

void CCSpriteScale9::draw() {
    // The caps alone would still span a grid of no size, turned inside out.
    if (!(spriteSizeInPixels_.width > 0) || !(spriteSizeInPixels_.height > 0)) return;
    // The blend function is changed, and restored afterwards, only when it differs from the
    // default.
    const bool newBlend = blendFunc_.src != kPremultipliedBlend.src || blendFunc_.dst != kPremultipliedBlend.dst;
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    // Binding name 0 leaves the grid untextured when no texture is set.
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->name() : 0);
    constexpr GLsizei stride = sizeof(ccScale9Vertex);
    for (int row = 0; row < 3; ++row) {
        // Position, texture coordinate and colour pointers all step through the interleaved
        // vertices by the size of one vertex, starting at the row's first vertex.
        const ccScale9Vertex* first = &vertexData_[row * kVerticesPerRow];
        glVertexPointer(2, GL_FLOAT, stride, &first->x);
        glTexCoordPointer(2, GL_FLOAT, stride, &first->u);
        glColorPointer(4, GL_FLOAT, stride, &first->r);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, kVerticesPerRow);
    }
    if (newBlend) glBlendFunc(kPremultipliedBlend.src, kPremultipliedBlend.dst);
}

// While folding is on, the colour as it was set is returned, not the one darkened by opacity.
ccColor3B CCSpriteScale9::color() const { return opacityModifyRGB_ ? colorUnmodified_ : color_; }

void CCSpriteScale9::setColor(ccColor3B color) {
    color_ = colorUnmodified_ = color;
    if (opacityModifyRGB_) {
        // Example: a red of 200 at opacity 128 gives 25600 / 255 = 100 after integer division.
        color_.r = static_cast<uint8_t>(color.r * opacity_ / 255);
        color_.g = static_cast<uint8_t>(color.g * opacity_ / 255);
        color_.b = static_cast<uint8_t>(color.b * opacity_ / 255);
    }
    updateColor();
}

void CCSpriteScale9::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // Re-applying the colour as it was set refolds it at the new opacity.
    if (opacityModifyRGB_) setColor(colorUnmodified_);
    updateColor();
}

void CCSpriteScale9::setOpacityModifyRGB(bool modify) {
    // The colour is read as it was set before the flag changes, then applied again, so color_
    // matches the new mode.
    const ccColor3B current = color();
    opacityModifyRGB_ = modify;
    setColor(current);
}

void CCSpriteScale9::setTexture(CCTexture2D* texture) {
    // The new texture is retained before the old one is released, so setting the same texture
    // again does not free it.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    updateBlendFunc();
}

void CCSpriteScale9::updateBlendFunc() {
    // Both the blend function and the opacity folding follow whether the texture has premultiplied
    // alpha; no texture counts as straight alpha.
    const bool premultiplied = texture_ && texture_->hasPremultipliedAlpha();
    blendFunc_ = premultiplied ? kPremultipliedBlend : kStraightBlend;
    setOpacityModifyRGB(premultiplied);
}

}  // namespace glimward
