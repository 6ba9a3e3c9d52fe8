#pragma once
// Darkness for shadow-mode levels: a screen-sized sheet refilled with black 45 times a second and
// cut by every light sprite of its light batch. The spotlight node itself draws nothing.
#include "sprites/CCSprite.h"

namespace glimward {

class CCRenderTexture;
class LightBatchNode;

class MVSpotLight : public CCSprite {
public:
    // Adds itself at z, the sheet at z - 1 and the light batch at z; active at opacity 175.
    // Autoreleased; null (logged) when a render target or the light sheet cannot be had.
    static MVSpotLight* initWithParent(CCNode* parent, int z);
    bool initWithParentZ(CCNode* parent, int z);
    ~MVSpotLight() override;

    void visit() override {}
    void draw() override {}

    void activateSpotlightSystemWithOpacity(int opacity, bool fade);
    void deactivateSpotlightSystem(bool fade);
    void changeShadowOpacity(int opacity, bool fade);
    void stopSpotlightSystem();
    void update(float dt) override;
    void updateTexture();

    LightBatchNode* lightBatchNode() const { return lightBatchNode_; }
    CCRenderTexture* renderTexture() const { return renderTexture_; }
    bool spotlightSystemActive() const { return spotlightSystemActive_; }
    int shadowAlpha() const { return shadowAlpha_; }

private:
    CCRenderTexture* renderTexture_ = nullptr;
    CCRenderTexture* clearTexture_ = nullptr;
    LightBatchNode* lightBatchNode_ = nullptr;
    bool spotlightSystemActive_ = false;
    int shadowAlpha_ = 0;
    CGPoint screenCenter_ = CGPointZero;
    float sheetScale_ = 1.0f;
};

}  // namespace glimward
