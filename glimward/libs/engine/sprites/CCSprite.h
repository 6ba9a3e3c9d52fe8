#pragma once
// A node that shows a rectangle of a texture: a whole image, a sprite-sheet frame or a glyph.
// Drawn by itself it keeps its own quad and issues one draw call. Under a sprite batch node it
// keeps its quad in the batch's atlas instead and recomputes it only when something changed
// (the dirty flags); the batch draws all its sprites at once.
//
// Batched sprites that are direct children of their batch ("batch parents") are culled: off the
// batch's screen rectangle they collapse their quad and their direct children's, and the batch
// skips its draw call when no direct child is on screen.
// A standard-resolution texture on a double-resolution screen needs no scale of its own: the texture
// is measured in its "-hd" twin's pixels (CCTexture2D::filePixelScale).
// Additive mode (self-drawn only) adds the vertex colour to the texture colour.
#include <string>

#include "nodes/CCNode.h"
#include "nodes/CCProtocols.h"
#include "platform/UIImage.h"
#include "base/ccTypes.h"

namespace glimward {

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;
class CCTextureAtlas;

// A sprite's transform as its batch sees it (pixels, degrees).
struct ccTransformValues {
    CGPoint pos;
    CGPoint scale;
    float rotation = 0;
    CGPoint skew;
    CGPoint ap;
    bool visible = false;
};

// Bits of honorParentTransform: which parts of the parent sprite's transform a batched child takes.
enum ccHonorParentTransform {
    CC_HONOR_PARENT_TRANSFORM_TRANSLATE = 1 << 0,
    CC_HONOR_PARENT_TRANSFORM_ROTATE = 1 << 1,
    CC_HONOR_PARENT_TRANSFORM_SCALE = 1 << 2,
    CC_HONOR_PARENT_TRANSFORM_SKEW = 1 << 3,
    CC_HONOR_PARENT_TRANSFORM_ALL = 15,
};

class CCSprite : public CCNode, public CCRGBAProtocol {
public:
    // The atlas index of a sprite that has none.
    static constexpr uint32_t CCSpriteIndexNotInitialized = 0xffffffff;

    // ---- creation: autoreleased; the init forms give false when the sprite cannot be made ----
    // No texture, empty rectangle.
    static CCSprite* node();
    static CCSprite* spriteWithTexture(CCTexture2D* texture);
    // The rectangle in points.
    static CCSprite* spriteWithTexture(CCTexture2D* texture, CGRect rect);
    // Null when the file gives no texture.
    static CCSprite* spriteWithFile(const std::string& filename);
    static CCSprite* spriteWithFile(const std::string& filename, CGRect rect);
    static CCSprite* spriteWithSpriteFrame(CCSpriteFrame* frame);
    // Null, and one log line, for a name the sprite-frame cache does not know.
    static CCSprite* spriteWithSpriteFrameName(const std::string& name);
    static CCSprite* spriteWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect);
    // The texture is the cache's entry for the key, made from the picture when new.
    static CCSprite* spriteWithCGImage(CGImageRef image, const std::string& key);

    ~CCSprite() override;
    bool init() override;
    bool initWithTexture(CCTexture2D* texture);
    bool initWithTexture(CCTexture2D* texture, CGRect rect);
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, CGRect rect);
    bool initWithSpriteFrame(CCSpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithCGImage(CGImageRef image, const std::string& key);
    // The rectangle in points.
    bool initWithBatchNode(CCSpriteBatchNode* batchNode, CGRect rect);
    // The rectangle in pixels, unrotated, untrimmed.
    bool initWithBatchNodeRectInPixels(CCSpriteBatchNode* batchNode, CGRect rectInPixels);
    // "<CCSprite = ADDRESS | Rect = (x,y,w,h) | tag = t | atlasIndex = i>"
    std::string description() const override;
    // Answers "opacity" besides the node's names.
    bool setValueForKey(const std::string& key, float value) override;

    // ---- modes; the batch calls these ----
    void useSelfRender();
    void useBatchNode(CCSpriteBatchNode* batchNode);

    // ---- texture and frames ----
    // Not in batched mode.
    virtual void setTexture(CCTexture2D* texture);
    CCTexture2D* texture() const { return texture_; }
    // The rectangle in points; no rotation, untrimmed.
    void setTextureRect(CGRect rect);
    void setTextureRectInPixels(CGRect rect, bool rotated, CGSize untrimmedSize);
    void updateTextureCoords(CGRect rectInPixels);
    virtual void setDisplayFrame(CCSpriteFrame* frame);
    // Frame `index` of the cached animation `animationName`.
    void setDisplayFrameWithAnimationName(const std::string& animationName, uint32_t index);
    virtual bool isFrameDisplayed(CCSpriteFrame* frame) const;
    // A new autoreleased frame describing what the sprite shows now.
    CCSpriteFrame* displayedFrame() const;
    void updateBlendFunc();

    // ---- colour ----
    // As set, whatever opacity did to the applied colour.
    ccColor3B color() const override;
    void setColor(ccColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify);
    bool doesOpacityModifyRGB() const { return opacityModifyRGB_; }
    void updateColor();

    // ---- node overrides: in batched mode these mark the quad dirty ----
    void setPosition(CGPoint position) override;
    void setPositionInPixels(CGPoint position) override;
    void setRotation(float rotation) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setVertexZ(float vertexZ) override;
    void setAnchorPoint(CGPoint anchorPoint) override;
    void setVisible(bool visible) override;
    void setIsRelativeAnchorPoint(bool relative) override;
    void setDirtyRecursively(bool dirty);
    using CCNode::addChild;
    void addChild(CCNode* child, int z, int tag) override;
    void reorderChild(CCNode* child, int z) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    bool flipX() const { return flipX_; }
    virtual void setFlipX(bool flipX);
    bool flipY() const { return flipY_; }
    virtual void setFlipY(bool flipY);
    void draw() override;

    // ---- batched mode and culling ----
    // Recomputes the quad in the atlas when dirty; the batch calls it every frame.
    virtual void updateTransform();
    void getTransformValues(ccTransformValues* values) const;
    // The box culling tests, in the parent's coordinates and points.
    virtual CGRect viewBoundingBox();
    // Whether the view box meets the batch's screen rectangle; yes outside a batch or without one.
    bool isOnScreen();
    // Collapses this quad and those of the direct children, to be rebuilt once back on screen.
    void setOutsideView();

    // ---- properties ----
    bool isInstant() const { return isInstant_; }
    void setIsInstant(bool instant) { isInstant_ = instant; }
    bool batchParent() const { return batchParent_; }
    void setBatchParent(bool batchParent) { batchParent_ = batchParent; }
    bool addDrawMode() const { return addDrawMode_; }
    void setAddDrawMode(bool additive) { addDrawMode_ = additive; }
    uint8_t colorOpacity() const { return colorOpacity_; }
    void setColorOpacity(uint8_t value) { colorOpacity_ = value; }
    bool dirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }
    uint32_t atlasIndex() const { return atlasIndex_; }
    void setAtlasIndex(uint32_t index) { atlasIndex_ = index; }
    bool usesBatchNode() const { return usesBatchNode_; }
    void setUsesBatchNode(bool uses) { usesBatchNode_ = uses; }
    CCTextureAtlas* textureAtlas() const { return textureAtlas_; }
    void setTextureAtlas(CCTextureAtlas* atlas) { textureAtlas_ = atlas; }
    CCSpriteBatchNode* batchNode() const { return batchNode_; }
    void setBatchNode(CCSpriteBatchNode* batchNode) { batchNode_ = batchNode; }
    int honorParentTransform() const { return honorParentTransform_; }
    void setHonorParentTransform(int bits) { honorParentTransform_ = bits; }
    ccBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) { blendFunc_ = blendFunc; }
    const ccV3F_C4B_T2F_Quad& quad() const { return quad_; }
    CGRect textureRect() const { return rect_; }
    bool textureRectRotated() const { return rectRotated_; }
    CGPoint offsetPositionInPixels() const { return offsetPositionInPixels_; }

private:
    void markDirtyAfterChange();
    void setSelfDrawnVertices();
    void collapseQuad();
    void hideQuad();
    bool batchedTransform(CGAffineTransform& matrix);

    CCTextureAtlas* textureAtlas_ = nullptr;
    uint32_t atlasIndex_ = CCSpriteIndexNotInitialized;
    CCSpriteBatchNode* batchNode_ = nullptr;
    int honorParentTransform_ = CC_HONOR_PARENT_TRANSFORM_ALL;
    bool dirty_ = false;
    bool recursiveDirty_ = false;
    bool hasChildren_ = false;
    ccBlendFunc blendFunc_;
    CCTexture2D* texture_ = nullptr;
    bool usesBatchNode_ = false;
    CGRect rect_;
    CGRect rectInPixels_;
    bool rectRotated_ = false;
    CGPoint offsetPositionInPixels_;
    CGPoint unflippedOffsetPositionFromCenter_;
    ccV3F_C4B_T2F_Quad quad_{};
    uint8_t opacity_ = 255;
    ccColor3B color_{255, 255, 255};
    ccColor3B colorUnmodified_{255, 255, 255};
    bool opacityModifyRGB_ = true;
    bool flipX_ = false, flipY_ = false;
    bool isInstant_ = false;
    bool batchParent_ = false;
    bool addDrawMode_ = false;
    uint8_t colorOpacity_ = 0;
};

// The blend and texture-environment set-up of sprite and batch draws, and its undoing: the blend
// function when it is not the default, and for additive mode the vertex colour added to the texture.
void ccBeginQuadDraw(ccBlendFunc blendFunc, bool additive);
void ccEndQuadDraw(ccBlendFunc blendFunc, bool additive);

}  // namespace glimward
