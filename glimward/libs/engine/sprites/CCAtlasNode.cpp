/*
 * Draws runs of equal-sized cells from one texture atlas in a single node colour and opacity.
 * Initialisation loads the atlas, picks the blend function and opacity mode from the texture's
 * alpha and counts the cells that fit; draw asks the atlas for quadsToDraw_ quads.
 */
#include "sprites/CCAtlasNode.h"

#include <GLES/gl.h>

#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr ccBlendFunc kPremultipliedBlend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

}  // namespace

CCAtlasNode* CCAtlasNode::atlasWithTileFile(const std::string& tile, unsigned tileWidth, unsigned tileHeight,
                                            unsigned itemsToRender) {
    auto* node = new CCAtlasNode();
    return ccAutoreleased(node, node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender));
}

bool CCAtlasNode::initWithTileFile(const std::string& tile, unsigned tileWidth, unsigned tileHeight,
                                   unsigned itemsToRender) {
    if (!CCNode::init()) return false;
    // Cell sizes are kept in pixels: a 16-point tile at scale 2 gives 32.
    itemWidth_ = static_cast<unsigned>(static_cast<float>(tileWidth) * __ccContentScaleFactor);
    itemHeight_ = static_cast<unsigned>(static_cast<float>(tileHeight) * __ccContentScaleFactor);
    opacity_ = 255;
    color_ = colorUnmodified_ = ccColor3B{255, 255, 255};
    opacityModifyRGB_ = true;
    blendFunc_ = kPremultipliedBlend;
    CCTextureAtlas* atlas = CCTextureAtlas::textureAtlasWithFile(tile, itemsToRender);
    if (!atlas) return false;
    // The atlas must be set first, because the next three calls read the texture through it.
    setTextureAtlas(atlas);
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    if (itemsPerRow_ == 0 || itemsPerColumn_ == 0) {
        platform::logLine("CCAtlasNode: " + tile + " holds no whole cell of " + std::to_string(itemWidth_) + " x " +
                          std::to_string(itemHeight_) + " pixels");
        return false;
    }
    quadsToDraw_ = itemsToRender;
    return true;
}

CCAtlasNode::~CCAtlasNode() {
    if (textureAtlas_) textureAtlas_->release();
}

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas) {
    if (atlas) atlas->retain();
    if (textureAtlas_) textureAtlas_->release();
    textureAtlas_ = atlas;
}

void CCAtlasNode::calculateMaxItems() {
    const CGSize size = texture()->contentSizeInPixels();
    // Counts whole cells, truncating: a 256x128-pixel texture with 32x32 cells gives 8 per row and
    // 4 per column; a zero cell size counts none instead of dividing.
    itemsPerRow_ = itemWidth_ ? static_cast<unsigned>(size.width / static_cast<float>(itemWidth_)) : 0;
    itemsPerColumn_ = itemHeight_ ? static_cast<unsigned>(size.height / static_cast<float>(itemHeight_)) : 0;
}

void CCAtlasNode::updateAtlasValues() {
    NSAssert(false, "CCAtlasNode:Abstract: updateAtlasValue not overriden");
}

void CCAtlasNode::updateBlendFunc() {
    // Only a texture without premultiplied alpha changes the function; otherwise it keeps its
    // current value.
    if (!texture()->hasPremultipliedAlpha()) blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void CCAtlasNode::updateOpacityModifyRGB() { opacityModifyRGB_ = texture()->hasPremultipliedAlpha(); }

CCTexture2D* CCAtlasNode::texture() const { return textureAtlas_ ? textureAtlas_->texture() : nullptr; }

void CCAtlasNode::setTexture(CCTexture2D* texture) {
    textureAtlas_->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

// With opacityModifyRGB_, color_ holds the colour already combined with the opacity, so the colour
// as set is returned.
ccColor3B CCAtlasNode::color() const { return opacityModifyRGB_ ? colorUnmodified_ : color_; }

void CCAtlasNode::setColor(ccColor3B color) {
    colorUnmodified_ = color;
    color_ = opacityModifyRGB_ ? ccColorTimesOpacity(color, opacity_) : color;
}

void CCAtlasNode::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    if (opacityModifyRGB_) setColor(colorUnmodified_);
}

void CCAtlasNode::setOpacityModifyRGB(bool modify) {
    // The colour is read under the old mode and reapplied under the new, so switching keeps what
    // callers see.
    const ccColor3B old = color();
    opacityModifyRGB_ = modify;
    setColor(old);
}

void CCAtlasNode::draw() {
    // The node's colour comes from glColor4ub with the colour array off; afterwards the array is
    // re-enabled and the premultiplied blend restored, the state this draw expects to find.
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4ub(color_.r, color_.g, color_.b, opacity_);
    const bool newBlend = blendFunc_.src != kPremultipliedBlend.src || blendFunc_.dst != kPremultipliedBlend.dst;
    if (newBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
    textureAtlas_->drawNumberOfQuads(quadsToDraw_, 0);
    if (newBlend) glBlendFunc(kPremultipliedBlend.src, kPremultipliedBlend.dst);
    glEnableClientState(GL_COLOR_ARRAY);
}

}  // namespace glimward
