/*
 * Declares CCSprite, whose quad of four coloured, textured vertices is either drawn directly or
 * mirrored into a CCSpriteBatchNode's atlas at an index. The fields hold the texture rect and its
 * offset inside the untrimmed content size, colour as set and scaled by opacity, and flip and
 * rotation flags. Dirty flags defer rebuilding the batch quad to updateTransform.
 */
#pragma once
// One textured rectangle: draws itself, or keeps its quad in a batch node's atlas.
#include "CCAffineTransform.h"
#include "CCNode.h"
#include "CCProtocols.h"
#include "ccTypes.h"

namespace engine {

class CCGLProgram;
class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;
class CCTextureAtlas;

class CCSprite : public CCNode, public CCTextureProtocol, public CCRGBAProtocol {
public:
    // Sentinel meaning the sprite holds no atlas slot; updateTransform and updateColor skip
    // writing to the atlas while it is set.
    static constexpr unsigned int kIndexNotInitialized = 0xFFFFFFFF;

    CCSprite();
    ~CCSprite() override;

    static CCSprite* create();
    static CCSprite* createWithTexture(CCTexture2D* texture);
    static CCSprite* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSprite* create(const char* file);
    // Same as create(file).
    static CCSprite* spriteWithFile(const char* file) { return create(file); }
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);
    static CCSprite* createWithSpriteFrameName(const char* name);

    unsigned char getOpacity() override { return m_nOpacity; }
    void setOpacity(unsigned char opacity) override;
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;
    virtual bool isDirty() { return m_bDirty; }
    virtual void setDirty(bool dirty) { m_bDirty = dirty; }
    ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    virtual bool init();
    virtual void setDirtyRecursively(bool value);
    virtual void setScale(float scale);
    virtual void ignoreAnchorPointForPosition(bool value);
    void setOpacityModifyRGB(bool value) override { m_bOpacityModifyRGB = value; }
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }
    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() override { return m_pobTexture; }
    virtual bool initWithTexture(CCTexture2D* texture);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* name);
    virtual bool initWithFile(const char* file);
    virtual bool initWithFile(const char* file, const CCRect& rect);
    virtual void updateTransform();
    // Unrotated, with the rect's own size as the untrimmed size.
    virtual void setTextureRect(const CCRect& rect);
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    virtual void setVertexRect(const CCRect& rect);
    virtual void setDisplayFrame(CCSpriteFrame* frame);
    virtual bool isFrameDisplayed(CCSpriteFrame* frame);
    virtual CCSpriteFrame* displayedFrame();
    virtual CCSpriteBatchNode* getBatchNode() { return m_pobBatchNode; }
    virtual void setBatchNode(CCSpriteBatchNode* batchNode);
    virtual void setDisplayFrameWithAnimationName(const char* name, int index);
    virtual void updateTextureCoords(const CCRect& rect);
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();

    void setVertexZ(float vertexZ) override;
    void setRotation(float rotation) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setPosition(const CCPoint& position) override;
    using CCNode::setPosition;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setVisible(bool visible) override;
    void setAnchorPoint(const CCPoint& point) override;
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void updateTween(float value, const char* key) override;

    void setFlipX(bool flipX);
    bool isFlipX() const { return m_bFlipX; }
    bool isFlipY() const { return m_bFlipY; }

    const CCRect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    // Slot of this sprite's quad in the batch atlas, or kIndexNotInitialized when there is none.
    void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
    CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
    const ccV3F_C4B_T2F_Quad& getQuad() const { return m_sQuad; }
    const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }
    bool isHiddenInBatch() const { return m_bHiddenInBatch; }
    bool isReorderChildDirty() const { return m_bReorderChildDirty; }
    void setReorderChildDirty(bool dirty) { m_bReorderChildDirty = dirty; }

protected:
    void updateColor();
    void markDirtyAfterTransformChange();
    void setLocalQuadPositions();

    unsigned char m_nOpacity = 255;
    ccColor3B m_sColor = {255, 255, 255};
    // The batch node's atlas while batched, null otherwise; set by setBatchNode.
    CCTextureAtlas* m_pobTextureAtlas = nullptr;
    unsigned int m_uAtlasIndex = kIndexNotInitialized;
    CCSpriteBatchNode* m_pobBatchNode = nullptr;
    bool m_bDirty = false;
    // Set from markDirtyAfterTransformChange until updateTransform, so repeated setter calls do
    // not walk the children again.
    bool m_bRecursiveDirty = false;
    // Set when addChild succeeds and cleared by removeAllChildrenWithCleanup; it guards the child
    // loops.
    bool m_bHasChildren = false;
    // Set when updateTransform collapsed this quad; sprite children read it to hide themselves
    // too.
    bool m_bHiddenInBatch = false;
    // Maps sprite space to batch-node space; it is the identity from setBatchNode until
    // updateTransform runs.
    CCAffineTransform m_transformToBatch{};
    ccBlendFunc m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    CCTexture2D* m_pobTexture = nullptr;
    // Texture rect in points; its size is also the drawn quad's size.
    CCRect m_obRect;
    bool m_bRectRotated = false;
    // Bottom-left of the quad inside the content box, after flips are applied.
    CCPoint m_obOffsetPosition;
    // The frame's offset from the content centre, kept unflipped.
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    ccV3F_C4B_T2F_Quad m_sQuad{};
    // Colour as set; m_sColor holds the opacity-scaled copy while m_bOpacityModifyRGB is true.
    ccColor3B m_sColorUnmodified = {255, 255, 255};
    // Follows the texture's premultiplied alpha through updateBlendFunc.
    bool m_bOpacityModifyRGB = true;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
};

}  // namespace engine
