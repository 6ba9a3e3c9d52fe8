#pragma once
// A coloured glow outline of a sprite: the sprite stamped 24 times around a circle of the
// thickness into a small render texture of its own, hung on an owner that it follows. It is
// rendered again whenever the outlined sprite changes its frame; the sprite goes back exactly as
// it was after each render.
#include "nodes/CCRenderTexture.h"
#include "base/ccTypes.h"

namespace glimward {

class CCSpriteBatchNode;
class CCSpritePlus;
class CCStrokeBatch;

class CCStroke : public CCRenderTexture {
public:
    // Autoreleased; null (logged) when no off-screen target can be had. Without a size the
    // sprite's content size is outlined.
    static CCStroke* createStroke(CCSpritePlus* sprite, CCSpritePlus* owner, float thickness, ccColor3B color);
    static CCStroke* createStroke(CCSpritePlus* sprite, CCSpritePlus* owner, float thickness, ccColor3B color,
                                  float width, float height);
    bool initStroke(CCSpritePlus* sprite, CCSpritePlus* owner, float thickness, ccColor3B color, float width,
                    float height);
    ~CCStroke() override;

    // Renders the outline again in the colour.
    void updateStroke(ccColor3B color);
    // Off the owner and out of the stroke manager.
    void removeStroke();
    // The outlined sprite is going away: nothing to tell it later.
    void forgetSprite() { strokeSprite_ = nullptr; }

    ccColor3B color() const { return color_; }
    void setColor(ccColor3B color) { color_ = color; }
    float strokeWidth() const { return strokeWidth_; }
    float strokeHeight() const { return strokeHeight_; }
    CCStrokeBatch* batchNode() const { return batchNode_; }
    bool usesParts() const { return usesParts_; }
    // "opacity" sets the display sprite's opacity.
    bool setValueForKey(const std::string& key, float value) override;

private:
    // Stamps the sprite's quads (or each part's) at the 24 angles into the batch.
    void stampCopies(CGPoint centre);

    CCSpritePlus* strokeSprite_ = nullptr;  // not retained
    CCSpritePlus* pSprite_ = nullptr;       // not retained: the owner holds the stroke
    float size_ = 0;
    ccColor3B color_{0, 0, 0};
    float strokeWidth_ = 0, strokeHeight_ = 0;
    CCStrokeBatch* batchNode_ = nullptr;      // retained
    CCSpriteBatchNode* batchNode2_ = nullptr;  // retained
    bool usesParts_ = false;
};

}  // namespace glimward
