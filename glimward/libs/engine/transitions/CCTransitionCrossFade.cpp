#include "transitions/CCTransitionCrossFade.h"

#include <GLES/gl.h>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "director/CCDirector.h"
#include "nodes/CCLayer.h"
#include "nodes/CCRenderTexture.h"
#include "sprites/CCSprite.h"

namespace glimward {

namespace {

// A picture of the scene (or an empty one when there is none), centred on the window.
CCRenderTexture* stillOf(CCNode* scene, CGSize size) {
    CCRenderTexture* still =
        CCRenderTexture::renderTextureWithWidth(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!still) return nullptr;
    still->sprite()->setAnchorPoint(CGPoint{0.5f, 0.5f});
    still->setPosition(CGPoint{size.width / 2, size.height / 2});
    still->setAnchorPoint(CGPoint{0.5f, 0.5f});
    still->begin();
    if (scene) scene->visit();
    still->end();
    return still;
}

}  // namespace

void CCTransitionCrossFade::onEnter() {
    CCTransitionScene::onEnter();
    const CGSize size = CCDirector::sharedDirector()->winSize();
    CCLayerColor* layer = CCLayerColor::layerWithColor(ccc4(0, 0, 0, 0));
    CCRenderTexture* in = stillOf(inScene_, size);
    CCRenderTexture* out = stillOf(outScene_, size);
    CCCallFunc* finish = CCCallFunc::actionWithTarget<CCTransitionScene>(this, &CCTransitionScene::finish);
    if (!in || !out) {
        // No pictures to blend: change over at once rather than never.
        runAction(CCSequence::actions(CCCallFunc::actionWithTarget<CCTransitionScene>(this, &CCTransitionScene::hideOutShowIn),
                                      finish));
        return;
    }
    in->sprite()->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE});
    out->sprite()->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    layer->addChild(in);
    layer->addChild(out);
    in->sprite()->setOpacity(255);
    out->sprite()->setOpacity(255);
    out->sprite()->runAction(CCSequence::actions(
        CCFadeTo::actionWithDuration(duration_, 0),
        CCCallFunc::actionWithTarget<CCTransitionScene>(this, &CCTransitionScene::hideOutShowIn), finish));
    addChild(layer, 2, kSceneFade);
}

void CCTransitionCrossFade::onExit() {
    if (CCNode* layer = getChildByTag(kSceneFade)) {
        // Call-backs still queued retain this transition; a cross fade cut short must drop them.
        layer->cleanup();
        removeChild(layer, false);
    }
    CCTransitionScene::onExit();
}

}  // namespace glimward
