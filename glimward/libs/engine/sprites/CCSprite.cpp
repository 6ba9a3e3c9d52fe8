/*
 * Builds, updates and draws sprites that show a rectangle of a texture, either as their own quad
 * with one draw call or as a quad held in a batch node's texture atlas. Creation goes through the
 * autoreleasing spriteWith* factories to the init forms, which reset the sprite through init() and
 * then set its texture and rectangle. setTextureRectInPixels is the hub: it stores the rectangle,
 * recomputes texture coordinates and the trim offset and, when self-drawn, the local vertices. In
 * batched mode the transform setters only mark the sprite dirty; the batch later calls
 * updateTransform, which composes the transforms up to the batch and writes the quad into the
 * atlas at atlasIndex_.
 */
#include "sprites/CCSprite.h"

#include <GLES/gl.h>

#include <cinttypes>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <utility>

#include "actions/CCActionInterval.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "support/CCFileUtils.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// π/180, turning the node's degrees into the radians std::cos, std::sin and std::tan take.
constexpr float kDegreesToRadians = 0.017453292f;

// The premultiplied-alpha blend is the GL state assumed between draws, so only other functions
// make ccBeginQuadDraw and ccEndQuadDraw touch glBlendFunc.
bool isDefaultBlend(ccBlendFunc f) { return f.src == GL_ONE && f.dst == GL_ONE_MINUS_SRC_ALPHA; }

// Gives 0 for a missing texture, so two missing textures compare equal, and binding 0 leaves no
// texture bound.
unsigned nameOf(const CCTexture2D* texture) { return texture ? texture->name() : 0; }

CGAffineTransform translation(CGPoint p) { return CGAffineTransformMake(1, 0, 0, 1, p.x, p.y); }

// Counter-clockwise positive, so the node's clockwise degrees go in negated.
CGAffineTransform rotation(float degrees) {
    // Example: 90 degrees gives r = -π/2, so a = 0, b = -1, c = 1, d = 0, and the point (1, 0)
    // maps to (0, -1), a clockwise quarter turn with y up.
    float r = -degrees * kDegreesToRadians;
    return CGAffineTransformMake(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0);
}

// (x, y) -> (x + tan(skew x) y, tan(skew y) x + y)
CGAffineTransform skewing(float skewX, float skewY) {
    // Example: skewX 45 gives c = 1, so (0, 10) maps to (10, 10) while points on the x axis stay
    // put.
    return CGAffineTransformMake(1, std::tan(skewY * kDegreesToRadians), std::tan(skewX * kDegreesToRadians), 1, 0,
                                 0);
}

// One sprite's part of the transform of a sprite below it, keeping the parts `honor` names.
CGAffineTransform honoredTransform(const CCSprite* s, int honor) {
    // Starts with the anchor moved to the origin and appends scale, skew, rotation and position
    // only for set bits; with honor 0 the anchor shift alone remains.
    CGAffineTransform t = translation(CGPointMake(-s->anchorPointInPixels().x, -s->anchorPointInPixels().y));
    if (honor & CC_HONOR_PARENT_TRANSFORM_SCALE)
        t = CGAffineTransformConcat(t, CGAffineTransformMake(s->scaleX(), 0, 0, s->scaleY(), 0, 0));
    if (honor & CC_HONOR_PARENT_TRANSFORM_SKEW) t = CGAffineTransformConcat(t, skewing(s->skewX(), s->skewY()));
    if (honor & CC_HONOR_PARENT_TRANSFORM_ROTATE) t = CGAffineTransformConcat(t, rotation(s->rotation()));
    if (honor & CC_HONOR_PARENT_TRANSFORM_TRANSLATE) t = CGAffineTransformConcat(t, translation(s->positionInPixels()));
    return t;
}

// The transform of a direct child of the batch: anchor, skew, scale, rotation, position.
CGAffineTransform childOfBatchTransform(const CCSprite* s) {
    // Rotation and scale are folded into one matrix with the position. Example: rotation 0, scale
    // 2, position (10, 20) gives m = (2, 0, 0, 2, 10, 20), so an anchor-relative point (1, 1)
    // lands at (12, 22).
    CGAffineTransform t = translation(CGPointMake(-s->anchorPointInPixels().x, -s->anchorPointInPixels().y));
    if (s->skewX() != 0 || s->skewY() != 0) t = CGAffineTransformConcat(t, skewing(s->skewX(), s->skewY()));
    float r = -s->rotation() * kDegreesToRadians, c = std::cos(r), n = std::sin(r);
    CGAffineTransform m = CGAffineTransformMake(c * s->scaleX(), n * s->scaleX(), -n * s->scaleY(), c * s->scaleY(),
                                                s->positionInPixels().x, s->positionInPixels().y);
    return CGAffineTransformConcat(t, m);
}

ccVertex3F applied(const CGAffineTransform& m, float x, float y, float z) {
    // The affine map of (x, y); z passes through unchanged.
    return ccVertex3F{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty, z};
}

template <class Init, class... Args>
CCSprite* made(Init init, Args&&... args) {
    CCSprite* sprite = new CCSprite();
    // Calls the chosen init member on the new sprite with the forwarded arguments, then hands both
    // the sprite and init's result to ccAutoreleased, whose return is the factory's result.
    return ccAutoreleased(sprite, (sprite->*init)(std::forward<Args>(args)...));
}

}  // namespace

// Called before glDrawArrays, and must be paired with ccEndQuadDraw given the same arguments,
// because that one undoes exactly what this one sets.
void ccBeginQuadDraw(ccBlendFunc blendFunc, bool additive) {
    if (!isDefaultBlend(blendFunc)) glBlendFunc(blendFunc.src, blendFunc.dst);
    if (additive) {
        // Set after any custom function, so in additive mode blendFunc has no effect on the draw.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
    }
}

// Puts back the state isDefaultBlend assumes: ONE / ONE_MINUS_SRC_ALPHA blending and the
// modulating texture environment.
void ccEndQuadDraw(ccBlendFunc blendFunc, bool additive) {
    if (!isDefaultBlend(blendFunc)) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (additive) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        // Needed even when blendFunc is the default, since additive mode switched the blend to
        // SRC_ALPHA.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// ---- creation ----

CCSprite* CCSprite::node() { return made(static_cast<bool (CCSprite::*)()>(&CCSprite::init)); }

// Each static_cast picks one overload of the init member, so made can deduce the member-pointer
// type.
CCSprite* CCSprite::spriteWithTexture(CCTexture2D* texture) {
    return made(static_cast<bool (CCSprite::*)(CCTexture2D*)>(&CCSprite::initWithTexture), texture);
}

CCSprite* CCSprite::spriteWithTexture(CCTexture2D* texture, CGRect rect) {
    return made(static_cast<bool (CCSprite::*)(CCTexture2D*, CGRect)>(&CCSprite::initWithTexture), texture, rect);
}

CCSprite* CCSprite::spriteWithFile(const std::string& filename) {
    return made(static_cast<bool (CCSprite::*)(const std::string&)>(&CCSprite::initWithFile), filename);
}

CCSprite* CCSprite::spriteWithFile(const std::string& filename, CGRect rect) {
    return made(static_cast<bool (CCSprite::*)(const std::string&, CGRect)>(&CCSprite::initWithFile), filename,
                rect);
}

CCSprite* CCSprite::spriteWithSpriteFrame(CCSpriteFrame* frame) { return made(&CCSprite::initWithSpriteFrame, frame); }

CCSprite* CCSprite::spriteWithSpriteFrameName(const std::string& name) {
    return made(&CCSprite::initWithSpriteFrameName, name);
}

CCSprite* CCSprite::spriteWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect) {
    return made(&CCSprite::initWithBatchNode, batchNode, rect);
}

CCSprite* CCSprite::spriteWithCGImage(CGImageRef image, const std::string& key) {
    return made(&CCSprite::initWithCGImage, image, key);
}

CCSprite::~CCSprite() {
    // Balances the retain setTexture takes.
    if (texture_) texture_->release();
}

bool CCSprite::init() {
    if (!CCNode::init()) return false;
    dirty_ = recursiveDirty_ = false;
    // Comes first because setTexture and updateBlendFunc assert that the sprite is not batched; it
    // also drops any batch, atlas and atlas index.
    useSelfRender();
    opacityModifyRGB_ = true;
    opacity_ = 255;
    color_ = colorUnmodified_ = ccc3(255, 255, 255);
    blendFunc_ = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // With no texture, updateBlendFunc replaces the blend set just above with SRC_ALPHA /
    // ONE_MINUS_SRC_ALPHA and turns opacityModifyRGB off, so those earlier values hold only until
    // here.
    setTexture(nullptr);
    quad_ = ccV3F_C4B_T2F_Quad{};
    flipX_ = flipY_ = false;
    // The override's markDirtyAfterChange returns at once here, since the sprite is self-drawn.
    setAnchorPoint(CGPointMake(0.5f, 0.5f));
    offsetPositionInPixels_ = CGPointZero;
    honorParentTransform_ = CC_HONOR_PARENT_TRANSFORM_ALL;
    hasChildren_ = false;
    const ccColor4B white{255, 255, 255, 255};
    quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = white;
    // An empty rectangle gives a zero content size and zero-size vertices.
    setTextureRectInPixels(CGRectZero, false, CGSizeZero);
    return true;
}

bool CCSprite::initWithTexture(CCTexture2D* texture) {
    NSAssert(texture != nullptr, "Invalid texture for sprite");
    // The rectangle is the texture's content size in points; setTextureRect converts it to pixels.
    CGSize size = texture->contentSize();
    return initWithTexture(texture, CGRectMake(0, 0, size.width, size.height));
}

bool CCSprite::initWithTexture(CCTexture2D* texture, CGRect rect) {
    NSAssert(texture != nullptr, "Invalid texture for sprite");
    // init clears the texture to null before the given one is set.
    if (!init()) return false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool CCSprite::initWithFile(const std::string& filename) {
    NSAssert(!filename.empty(), "Invalid filename for sprite");
    // addImage gives the cached texture or null; on null the sprite stays uninitialised and false
    // comes back.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    return texture && initWithTexture(texture);
}

bool CCSprite::initWithFile(const std::string& filename, CGRect rect) {
    NSAssert(!filename.empty(), "Invalid filename for sprite");
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    return texture && initWithTexture(texture, rect);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    NSAssert(frame != nullptr, "Invalid spriteFrame for sprite");
    if (!init()) return false;
    // Setting the frame's texture first makes setDisplayFrame find the names equal and skip
    // setting it again.
    setTexture(frame->texture());
    setDisplayFrame(frame);
    return true;
}

bool CCSprite::initWithSpriteFrameName(const std::string& name) {
    NSAssert(!name.empty(), "Invalid spriteFrameName for sprite");
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!frame) {
        // A level naming a frame its sheets lack must not stop the game.
        platform::logLine("Invalid spriteFrameName: " + name);
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool CCSprite::initWithCGImage(CGImageRef image, const std::string& key) {
    NSAssert(image != nullptr, "Invalid CGImageRef for sprite");
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addCGImage(image, key);
    return texture && initWithTexture(texture);
}

bool CCSprite::initWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect) {
    // Self-render initialisation runs before switching to batched mode, because setTexture asserts
    // it is not batched.
    if (!initWithTexture(batchNode->texture(), rect)) return false;
    useBatchNode(batchNode);
    return true;
}

bool CCSprite::initWithBatchNodeRectInPixels(CCSpriteBatchNode* batchNode, CGRect rectInPixels) {
    NSAssert(batchNode->texture() != nullptr, "Invalid texture for sprite");
    if (!init()) return false;
    setTexture(batchNode->texture());
    // The rectangle is taken as pixels with no conversion, and is also the untrimmed size.
    setTextureRectInPixels(rectInPixels, false, rectInPixels.size);
    useBatchNode(batchNode);
    return true;
}

std::string CCSprite::description() const {
    // snprintf truncates to the buffer; the address prints as hex with at least eight digits.
    char text[160];
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | Rect = (%.2f,%.2f,%.2f,%.2f) | tag = %i | atlasIndex = %i>",
                  reinterpret_cast<std::uintptr_t>(this), rect_.origin.x, rect_.origin.y, rect_.size.width,
                  rect_.size.height, tag(), static_cast<int>(atlasIndex_));
    return "<" + className() + text;
}

bool CCSprite::setValueForKey(const std::string& key, float value) {
    if (key == "opacity") {
        // Routed through setOpacity so the quad's colours follow; other keys fall to the node.
        setOpacity(ccByteFromFloat(value));
        return true;
    }
    return CCNode::setValueForKey(key, value);
}

// ---- modes ----

void CCSprite::useSelfRender() {
    // The sentinel index tells updateColor and setOutsideView that there is no atlas slot to
    // write.
    atlasIndex_ = CCSpriteIndexNotInitialized;
    usesBatchNode_ = false;
    textureAtlas_ = nullptr;
    batchNode_ = nullptr;
    dirty_ = recursiveDirty_ = false;
    batchParent_ = false;
    // In batched mode the vertices held batch-space coordinates from updateTransform, so local
    // ones are rebuilt.
    setSelfDrawnVertices();
}

void CCSprite::useBatchNode(CCSpriteBatchNode* batchNode) {
    usesBatchNode_ = true;
    // The atlas index stays as it is; updateColor writes to the atlas only once an index is set.
    textureAtlas_ = batchNode->textureAtlas();
    batchNode_ = batchNode;
}

// ---- texture and frames ----

void CCSprite::setTexture(CCTexture2D* texture) {
    NSAssert(!usesBatchNode_, "CCSprite: setTexture doesn't work when the sprite is rendered using a CCSpriteBatchNode");
    // Retaining before releasing keeps a texture alive when it is set again on the same sprite.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    // So any texture change also resets blendFunc_ and opacityModifyRGB.
    updateBlendFunc();
}

void CCSprite::updateBlendFunc() {
    NSAssert(!usesBatchNode_,
             "CCSprite: updateBlendFunc doesn't work when the sprite is rendered using a CCSpriteBatchNode");
    // A premultiplied texture already holds colour times alpha, so the source factor is ONE and
    // the vertex colour must be premultiplied too, hence opacityModifyRGB on.
    if (texture_ && texture_->hasPremultipliedAlpha()) {
        blendFunc_ = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(true);
    } else {
        blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(false);
    }
}

void CCSprite::setTextureRect(CGRect rect) {
    CGRect pixels = CC_RECT_POINTS_TO_PIXELS(rect);
    setTextureRectInPixels(pixels, false, pixels.size);
}

void CCSprite::setTextureRectInPixels(CGRect rect, bool rotated, CGSize untrimmedSize) {
    rectInPixels_ = rect;
    rect_ = CC_RECT_PIXELS_TO_POINTS(rect);
    rectRotated_ = rotated;
    // The untrimmed size becomes the content size, so the anchor and bounding box cover the whole
    // original image.
    setContentSizeInPixels(untrimmedSize);
    updateTextureCoords(rectInPixels_);
    // Example: content 100×80, trimmed rect 60×40, unflipped offset (5, -3) with flipX gives
    // relative (-5, -3) and offset (-5 + 20, -3 + 20) = (15, 17).
    CGPoint relative = unflippedOffsetPositionFromCenter_;
    if (flipX_) relative.x = -relative.x;
    if (flipY_) relative.y = -relative.y;
    CGSize content = contentSizeInPixels();
    offsetPositionInPixels_ = CGPointMake(relative.x + (content.width - rect.size.width) / 2,
                                          relative.y + (content.height - rect.size.height) / 2);
    // Batched vertices are built in updateTransform; here the quad is only marked for rebuild.
    if (usesBatchNode_) {
        dirty_ = true;
    } else {
        setSelfDrawnVertices();
    }
}

void CCSprite::setSelfDrawnVertices() {
    // Local pixels: the trimmed rectangle placed at the offset inside the untrimmed box, at z 0.
    float x1 = offsetPositionInPixels_.x, y1 = offsetPositionInPixels_.y;
    float x2 = x1 + rectInPixels_.size.width, y2 = y1 + rectInPixels_.size.height;
    quad_.bl.vertices = ccVertex3F{x1, y1, 0};
    quad_.br.vertices = ccVertex3F{x2, y1, 0};
    quad_.tl.vertices = ccVertex3F{x1, y2, 0};
    quad_.tr.vertices = ccVertex3F{x2, y2, 0};
}

void CCSprite::updateTextureCoords(CGRect rect) {
    // A batched sprite measures against its atlas's texture; with no texture, as right after init,
    // the coordinates are left as they are.
    CCTexture2D* texture = usesBatchNode_ ? (textureAtlas_ ? textureAtlas_->texture() : nullptr) : texture_;
    if (!texture) return;
    // Example: texture 256×128, unrotated rect (64, 32, 32, 16) gives left 0.25, top 0.25, right
    // 0.375, bottom 0.375.
    float wide = static_cast<float>(texture->pixelsWide()), high = static_cast<float>(texture->pixelsHigh());
    float left = rect.origin.x / wide, top = rect.origin.y / high;
    if (rectRotated_) {
        // Stored turned clockwise: the picture's width runs down the texture.
        float right = left + rect.size.height / wide, bottom = top + rect.size.width / high;
        // In the turned picture horizontal runs along the texture's v axis, so flipX swaps top and
        // bottom, and flipY swaps left and right.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        quad_.bl.texCoords = ccTex2F{left, top};
        quad_.br.texCoords = ccTex2F{left, bottom};
        quad_.tl.texCoords = ccTex2F{right, top};
        quad_.tr.texCoords = ccTex2F{right, bottom};
    } else {
        float right = left + rect.size.width / wide, bottom = top + rect.size.height / high;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        // The rectangle's origin row (top) goes to the top corners, so the picture's top is at the
        // lower v value.
        quad_.bl.texCoords = ccTex2F{left, bottom};
        quad_.br.texCoords = ccTex2F{right, bottom};
        quad_.tl.texCoords = ccTex2F{left, top};
        quad_.tr.texCoords = ccTex2F{right, top};
    }
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
    // Kept unflipped; setTextureRectInPixels mirrors it for the current flips.
    unflippedOffsetPositionFromCenter_ = frame->offsetInPixels();
    // Compared by GL name; a batched sprite given a frame of another texture reaches setTexture's
    // assertion.
    if (nameOf(frame->texture()) != nameOf(texture_)) setTexture(frame->texture());
    rectRotated_ = frame->rotated();
    setTextureRectInPixels(frame->rectInPixels(), frame->rotated(), frame->originalSizeInPixels());
}

void CCSprite::setDisplayFrameWithAnimationName(const std::string& animationName, uint32_t index) {
    NSAssert(!animationName.empty(), "CCSprite#setDisplayFrameWithAnimationName. animationName must not be nil");
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(animationName);
    NSAssert(animation != nullptr, "CCSprite#setDisplayFrameWithAnimationName: Frame not found");
    CCArray* frames = animation->frames();
    // An out-of-range index becomes null and trips the assertion below.
    CCSpriteFrame* frame =
        index < frames->count() ? static_cast<CCSpriteFrame*>(frames->objectAtIndex(index)) : nullptr;
    NSAssert(frame != nullptr, "CCSprite#setDisplayFrame. Invalid frame");
    setDisplayFrame(frame);
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) const {
    // Rectangles are compared in points; textures by GL name, so two missing textures count as
    // equal.
    return CGRectEqualToRect(frame->rect(), rect_) && nameOf(frame->texture()) == nameOf(texture_);
}

CCSpriteFrame* CCSprite::displayedFrame() const {
    // Built from the unflipped offset and current rectangle, so flip state is not carried into the
    // frame.
    return CCSpriteFrame::frameWithTexture(texture_, rectInPixels_, rectRotated_, unflippedOffsetPositionFromCenter_,
                                           contentSizeInPixels());
}

// ---- colour ----

ccColor3B CCSprite::color() const { return opacityModifyRGB_ ? colorUnmodified_ : color_; }

void CCSprite::setColor(ccColor3B color) {
    colorUnmodified_ = color;
    // colorUnmodified_ keeps the caller's value so later opacity changes can recompute color_ from
    // it.
    color_ = opacityModifyRGB_ ? ccColorTimesOpacity(color, opacity_) : color;
    updateColor();
}

void CCSprite::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // setColor already calls updateColor in this case, so the quad is written twice.
    if (opacityModifyRGB_) setColor(colorUnmodified_);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify) {
    // Read before the flag changes: color() picks its source by the flag, so the colour as set
    // survives the switch.
    ccColor3B current = color();
    opacityModifyRGB_ = modify;
    setColor(current);
}

void CCSprite::updateColor() {
    // Alpha always comes from opacity_, whatever the RGB mode.
    const ccColor4B c{color_.r, color_.g, color_.b, opacity_};
    quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = c;
    // A self-drawn sprite's quad is read directly by draw.
    if (!usesBatchNode_) return;
    // With a slot the atlas gets the new colours now; without one, dirty makes updateTransform
    // write the whole quad later.
    if (atlasIndex_ != CCSpriteIndexNotInitialized) {
        textureAtlas_->updateQuad(&quad_, atlasIndex_);
    } else {
        dirty_ = recursiveDirty_ = true;
    }
}

// ---- node overrides ----

void CCSprite::markDirtyAfterChange() {
    // Self-drawn sprites need nothing. Already being recursively dirty returns early, so repeated
    // setters in one frame walk the children once.
    if (!usesBatchNode_ || recursiveDirty_) return;
    dirty_ = recursiveDirty_ = true;
    if (hasChildren_) setDirtyRecursively(true);
}

void CCSprite::setDirtyRecursively(bool dirty) {
    // Children are set to true whatever value this sprite takes; children that are not sprites are
    // skipped.
    dirty_ = recursiveDirty_ = dirty;
    if (!children()) return;
    for (NSObject* child : *children())
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(child)) sprite->setDirtyRecursively(true);
}

void CCSprite::setPosition(CGPoint position) {
    // Each transform setter below lets the node store the value, then marks the batched quad
    // dirty, since the batch rebuilds only dirty quads.
    CCNode::setPosition(position);
    markDirtyAfterChange();
}

void CCSprite::setPositionInPixels(CGPoint position) {
    CCNode::setPositionInPixels(position);
    markDirtyAfterChange();
}

void CCSprite::setRotation(float rotation) {
    CCNode::setRotation(rotation);
    markDirtyAfterChange();
}

void CCSprite::setSkewX(float skewX) {
    CCNode::setSkewX(skewX);
    markDirtyAfterChange();
}

void CCSprite::setSkewY(float skewY) {
    CCNode::setSkewY(skewY);
    markDirtyAfterChange();
}

void CCSprite::setScaleX(float scaleX) {
    CCNode::setScaleX(scaleX);
    markDirtyAfterChange();
}

void CCSprite::setScaleY(float scaleY) {
    CCNode::setScaleY(scaleY);
    markDirtyAfterChange();
}

void CCSprite::setScale(float scale) {
    CCNode::setScale(scale);
    markDirtyAfterChange();
}

void CCSprite::setVertexZ(float vertexZ) {
    CCNode::setVertexZ(vertexZ);
    markDirtyAfterChange();
}

void CCSprite::setAnchorPoint(CGPoint anchorPoint) {
    CCNode::setAnchorPoint(anchorPoint);
    markDirtyAfterChange();
}

void CCSprite::setVisible(bool visible) {
    // Visibility needs the rebuild too: updateTransform hides the quad only while dirty.
    CCNode::setVisible(visible);
    markDirtyAfterChange();
}

void CCSprite::setIsRelativeAnchorPoint(bool relative) {
    NSAssert(!usesBatchNode_, "relativeTransformAnchor is invalid in CCSprite");
    CCNode::setIsRelativeAnchorPoint(relative);
}

void CCSprite::addChild(CCNode* child, int z, int tag) {
    NSAssert(child != nullptr, "Argument must be non-nil");
    // In batched mode the child must be a sprite using the atlas's texture name; when the batch
    // has no room the child is not added at all.
    CCSprite* sprite = usesBatchNode_ ? dynamic_cast<CCSprite*>(child) : nullptr;
    if (usesBatchNode_) {
        NSAssert(sprite != nullptr, "CCSprite only supports CCSprites as children when using CCSpriteBatchNode");
        NSAssert(nameOf(sprite->texture()) == nameOf(textureAtlas_->texture()), "CCSprite is not using the same texture id");
        if (!batchNode_->hasRoomFor(sprite)) return;
    }
    CCNode::addChild(child, z, tag);
    // After the node adds it, the child is inserted into the atlas at the index the batch derives
    // from z.
    if (sprite) batchNode_->insertChild(sprite, batchNode_->atlasIndexForChild(sprite, z));
    hasChildren_ = true;
}

void CCSprite::reorderChild(CCNode* child, int z) {
    NSAssert(child != nullptr, "Child must be non-nil");
    NSAssert(children() && children()->containsObject(child), "Child doesn't belong to Sprite");
    // An unchanged z does nothing.
    if (z == child->zOrder()) return;
    if (!usesBatchNode_) {
        CCNode::reorderChild(child, z);
        return;
    }
    // Held across removal and re-adding so removing it cannot free it; cleanup false moves the
    // child only.
    child->retain();
    removeChild(child, false);
    addChild(child, z);
    child->release();
}

void CCSprite::removeChild(CCNode* child, bool cleanup) {
    // Taken out of the atlas while still a child; addChild only let sprites in when batched.
    if (usesBatchNode_ && child && children() && children()->containsObject(child))
        batchNode_->removeSpriteFromAtlas(static_cast<CCSprite*>(child));
    CCNode::removeChild(child, cleanup);
    // Recomputed, since removal may leave other children.
    hasChildren_ = children() && children()->count() > 0;
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (usesBatchNode_ && children())
        for (NSObject* child : *children()) batchNode_->removeSpriteFromAtlas(static_cast<CCSprite*>(child));
    CCNode::removeAllChildrenWithCleanup(cleanup);
    hasChildren_ = false;
}

void CCSprite::setFlipX(bool flipX) {
    // Unchanged flags do nothing; otherwise the current rectangle is re-applied so both the
    // texture coordinates and the offset mirror.
    if (flipX_ == flipX) return;
    flipX_ = flipX;
    // Passing the content size keeps the untrimmed size unchanged.
    setTextureRectInPixels(rectInPixels_, rectRotated_, contentSizeInPixels());
}

void CCSprite::setFlipY(bool flipY) {
    if (flipY_ == flipY) return;
    flipY_ = flipY;
    setTextureRectInPixels(rectInPixels_, rectRotated_, contentSizeInPixels());
}

void CCSprite::draw() {
    NSAssert(!usesBatchNode_, "If CCSprite is being rendered by CCSpriteBatchNode, CCSprite#draw SHOULD NOT be called");
    ccBeginQuadDraw(blendFunc_, addDrawMode_);
    glBindTexture(GL_TEXTURE_2D, nameOf(texture_));
    const char* corner = reinterpret_cast<const char*>(&quad_);
    // quad_ holds its four corners as interleaved structs, so each attribute pointer starts at its
    // field's offset and steps one corner's size.
    constexpr GLsizei stride = sizeof(quad_.bl);
    glVertexPointer(3, GL_FLOAT, stride, corner + offsetof(ccV3F_C4B_T2F, vertices));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, corner + offsetof(ccV3F_C4B_T2F, colors));
    glTexCoordPointer(2, GL_FLOAT, stride, corner + offsetof(ccV3F_C4B_T2F, texCoords));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ccEndQuadDraw(blendFunc_, addDrawMode_);
}

// ---- batched mode and culling ----

void CCSprite::collapseQuad() {
    // All corners at one point give zero-area triangles, so the atlas slot stays but draws
    // nothing.
    quad_.bl.vertices = quad_.br.vertices = quad_.tl.vertices = quad_.tr.vertices = ccVertex3F{0, 0, 0};
}

void CCSprite::hideQuad() {
    collapseQuad();
    // Clearing dirty keeps the hidden quad until the next change.
    textureAtlas_->updateQuad(&quad_, atlasIndex_);
    dirty_ = recursiveDirty_ = false;
}

bool CCSprite::batchedTransform(CGAffineTransform& matrix) {
    // Without a parent or under the batch directly, only this sprite's own transform applies.
    if (!parent() || parent() == batchNode_) {
        matrix = childOfBatchTransform(this);
        return true;
    }
    matrix = CGAffineTransformIdentity;
    int honor = CC_HONOR_PARENT_TRANSFORM_ALL;
    // Walks from this sprite up to the batch. This sprite's transform is taken whole, and each
    // parent's is filtered by the honor bits of the sprite just below it; a child honouring
    // TRANSLATE alone gets its parent's anchor shift and position but no rotation or scale.
    for (CCNode* node = this; node && node != batchNode_; node = node->parent()) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(node);
        NSAssert(sprite != nullptr,
                 "CCSprite should be a CCSprite subclass. Probably you initialized an sprite with a batchnode, but "
                 "you didn't add it to the batch node.");
        // Any hidden sprite on the way hides this quad.
        if (!sprite->visible()) return false;
        // Each parent's transform is appended after those below it.
        matrix = CGAffineTransformConcat(matrix, honoredTransform(sprite, honor));
        honor = sprite->honorParentTransform_;
    }
    return true;
}

void CCSprite::updateTransform() {
    NSAssert(usesBatchNode_, "updateTransform is only valid when CCSprite is being renderd using an CCSpriteBatchNode");
    // Culling. With bounds checking off, any visible sprite asks the batch to draw; with it on,
    // only batch parents test the screen, and one that is off screen collapses itself and its
    // children and skips the rebuild.
    if (visible()) {
        if (!batchNode_->checkBounds()) {
            batchNode_->setShouldDraw(true);
        } else if (batchParent_) {
            if (!isOnScreen()) {
                setOutsideView();
                if (children())
                    for (NSObject* child : *children()) static_cast<CCSprite*>(child)->setOutsideView();
                return;
            }
            batchNode_->setShouldDraw(true);
        }
    }
    // A clean sprite's atlas quad stays as it is.
    if (!dirty_) return;
    CGAffineTransform m;
    if (!visible() || !batchedTransform(m)) {
        hideQuad();
        return;
    }
    float x1 = offsetPositionInPixels_.x, y1 = offsetPositionInPixels_.y;
    float x2 = x1 + rectInPixels_.size.width, y2 = y1 + rectInPixels_.size.height;
    // Scaled by __ccContentScaleFactor into pixels, like x and y.
    float z = vertexZ() * __ccContentScaleFactor;
    // The same local corners as setSelfDrawnVertices, mapped into batch space.
    quad_.bl.vertices = applied(m, x1, y1, z);
    quad_.br.vertices = applied(m, x2, y1, z);
    quad_.tl.vertices = applied(m, x1, y2, z);
    quad_.tr.vertices = applied(m, x2, y2, z);
    textureAtlas_->updateQuad(&quad_, atlasIndex_);
    dirty_ = recursiveDirty_ = false;
}

void CCSprite::getTransformValues(ccTransformValues* values) const {
    // In pixels and degrees.
    values->pos = positionInPixels();
    values->scale = CGPointMake(scaleX(), scaleY());
    values->rotation = rotation();
    values->skew = CGPointMake(skewX(), skewY());
    values->ap = anchorPointInPixels();
    values->visible = visible();
}

CGRect CCSprite::viewBoundingBox() { return boundingBox(); }

bool CCSprite::isOnScreen() {
    // With no batch or no screen rectangle the sprite counts as on screen.
    const CGRect* screen = batchNode_ ? batchNode_->screenRect() : nullptr;
    return !screen || CGRectIntersectsRect(viewBoundingBox(), *screen);
}

void CCSprite::setOutsideView() {
    collapseQuad();
    // Only a sprite with an atlas slot writes its collapsed quad; markDirtyAfterChange then makes
    // the first updateTransform back on screen rebuild it.
    if (textureAtlas_ && atlasIndex_ != CCSpriteIndexNotInitialized) textureAtlas_->updateQuad(&quad_, atlasIndex_);
    markDirtyAfterChange();
}

}  // namespace glimward
