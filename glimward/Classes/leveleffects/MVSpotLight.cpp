/*
 * A render texture centred on the screen is repainted on a 1/45 s schedule. Each refresh stamps
 * opaque black from an 8×8 clear target, then draws the light batch so that each light erases
 * darkness by its alpha. At content scale 2 the sheet is half the window size and drawn scaled by
 * 2, and the light batch is shrunk to match. Activation schedules update and deactivation
 * unschedules it. Shadow opacity is the sheet sprite's opacity: it is set directly or tweened
 * under tag 101, or, when deactivating, faded to zero. initWithParentZ must succeed first, since
 * the other methods dereference its textures.
 */
#include "MVSpotLight.h"

#include <GLES/gl.h>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "director/CCDirector.h"
#include "nodes/CCRenderTexture.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "GameManager.h"
#include "LightBatchNode.h"
#include "PlayWorld.h"
#include "platform/Log.h"

namespace glimward {
namespace {

constexpr int kFadeTag = 101;
constexpr float kFadeSeconds = 1.0f;
constexpr float kRefreshInterval = 1.0f / 45.0f;
constexpr int kStartOpacity = 175;

// The refill target; some drivers cannot render into RGB565, and RGBA8888 is the same black.
CCRenderTexture* makeClearTexture() {
    // The 8×8 target is scaled by 1/8 of the window in initWithParentZ to cover the whole screen.
    CCRenderTexture* target = CCRenderTexture::renderTextureWithWidth(8, 8, kPixelFormatRGB565);
    if (!target) target = CCRenderTexture::renderTextureWithWidth(8, 8, kPixelFormatRGBA8888);
    return target;
}

}  // namespace

MVSpotLight* MVSpotLight::initWithParent(CCNode* parent, int z) {
    auto* light = new MVSpotLight();
    if (!light->initWithParentZ(parent, z)) {
        light->release();
        return nullptr;
    }
    light->autorelease();
    return light;
}

bool MVSpotLight::initWithParentZ(CCNode* parent, int z) {
    // A null parent fails before any texture is created.
    if (!parent || !CCSprite::init()) return false;
    setVisible(false);
    const CGSize window = CCDirector::sharedDirector()->winSize();
    screenCenter_ = CGPointMake(window.width * 0.5f, window.height * 0.5f);
    CGSize sheet = window;
    sheetScale_ = 1.0f;
    // Only at content scale 2 is the sheet built at half the window size; sheetScale_ then scales
    // it back up when drawn.
    if (__ccContentScaleFactor == 2.0f) {
        sheetScale_ = 2.0f;
        sheet = CGSizeMake(window.width * 0.5f, window.height * 0.5f);
    }
    spotlightSystemActive_ = false;

    renderTexture_ = CCRenderTexture::renderTextureWithWidth(static_cast<int>(sheet.width),
                                                             static_cast<int>(sheet.height), kPixelFormatRGBA8888);
    clearTexture_ = makeClearTexture();
    CCTexture2D* lights = CCTextureCache::sharedTextureCache()->addImage("lightSheet.pvr.ccz");
    if (lights) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("lightSheet.plist", lights);
        lightBatchNode_ = LightBatchNode::batchNodeWithTexture(lights);
    }
    // None of the three objects has been retained yet, so clearing the pointers leaves the
    // destructor nothing to release.
    if (!renderTexture_ || !clearTexture_ || !lightBatchNode_) {
        platform::logLine("MVSpotLight: no darkness sheet (render target or lightSheet missing)");
        renderTexture_ = nullptr;
        clearTexture_ = nullptr;
        lightBatchNode_ = nullptr;
        return false;
    }
    renderTexture_->setPosition(screenCenter_);
    renderTexture_->sprite()->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    // Kept past the parent's teardown: a pending fade's stop step still touches it.
    renderTexture_->retain();
    clearTexture_->retain();
    // The clear target is filled with opaque black once; each refresh only stamps it.
    clearTexture_->clear(0, 0, 0, 1);
    // GL_ONE, GL_ZERO copies black over the sheet, replacing whatever it held. A scale of 0.125 ×
    // width turns 8 pixels into the full width, and the negative Y flips it to match the sheet.
    clearTexture_->sprite()->setBlendFunc(ccBlendFunc{GL_ONE, GL_ZERO});
    clearTexture_->sprite()->setScaleX(window.width * 0.125f);
    clearTexture_->sprite()->setScaleY(-window.height * 0.125f);
    clearTexture_->setPosition(screenCenter_);
    lightBatchNode_->retain();

    parent->addChild(this, z);
    parent->addChild(renderTexture_, z - 1);
    parent->addChild(lightBatchNode_, z);
    // The spotlight starts active at 175 without fading, which also schedules the refresh.
    activateSpotlightSystemWithOpacity(kStartOpacity, false);
    return true;
}

MVSpotLight::~MVSpotLight() {
    if (clearTexture_) clearTexture_->release();
    if (lightBatchNode_) lightBatchNode_->release();
    if (!renderTexture_) return;
    if (renderTexture_->parent()) renderTexture_->removeFromParentAndCleanup(true);
    renderTexture_->release();
}

void MVSpotLight::update(float) { updateTexture(); }

void MVSpotLight::updateTexture() {
    // The sheet sprite's scale is 1 / -1 while the texture is rendered and is set back to
    // ±sheetScale_ afterwards.
    CCSprite* sheet = renderTexture_->sprite();
    sheet->setScaleX(1.0f);
    sheet->setScaleY(-1.0f);
    renderTexture_->begin();
    // With blending off, the black stamp replaces the sheet's alpha completely.
    glDisable(GL_BLEND);
    clearTexture_->visit();
    glEnable(GL_BLEND);
    // The destination keeps (1 − source alpha) of itself, so a fully opaque light pixel leaves a
    // fully clear hole.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    PlayWorld* play = GameManager::sharedState()->playWorld();
    // Without a play world, the light batch keeps its last scale and position.
    CCNode* actionLayer = play ? play->actionLayer() : nullptr;
    if (actionLayer) {
        const CGPoint origin = actionLayer->convertToWorldSpace(CGPointZero);
        // The lights follow the action layer, divided by the sheet scale. For example, at scale 2
        // a layer at world (200, 100) with scale 1 puts the batch at (100, 50) with scale 0.5.
        lightBatchNode_->setScale(actionLayer->scale() / sheetScale_);
        lightBatchNode_->setPosition(CGPointMake(origin.x / sheetScale_, origin.y / sheetScale_));
    }
    lightBatchNode_->visitLight();
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    renderTexture_->end();
    sheet->setScaleX(sheetScale_);
    sheet->setScaleY(-sheetScale_);
}

void MVSpotLight::activateSpotlightSystemWithOpacity(int opacity, bool fade) {
    // If the system is already active, only the opacity changes; update is not scheduled again.
    if (spotlightSystemActive_) {
        changeShadowOpacity(opacity, fade);
        return;
    }
    // A running fade-out ends here without its stop step.
    renderTexture_->sprite()->stopAllActions();
    spotlightSystemActive_ = true;
    renderTexture_->setVisible(true);
    changeShadowOpacity(opacity, fade);
    // update is scheduled every 1/45 s and calls updateTexture.
    schedule(&MVSpotLight::update, kRefreshInterval);
}

void MVSpotLight::changeShadowOpacity(int opacity, bool fade) {
    // Repeating the same value does nothing. While inactive, the value is only recorded and
    // applied on the next activation.
    if (opacity == shadowAlpha_) return;
    shadowAlpha_ = opacity;
    if (!spotlightSystemActive_) return;
    CCSprite* sheet = renderTexture_->sprite();
    // Any earlier tagged fade is stopped, so two tweens never fight over the opacity.
    sheet->stopActionByTag(kFadeTag);
    if (fade) {
        // The tween starts from the sprite's current opacity, so a fade begun mid-fade does not
        // jump.
        CCAction* tween = CCActionTween::actionWithDuration(kFadeSeconds, "opacity", sheet->opacity(),
                                                            static_cast<float>(opacity));
        tween->setTag(kFadeTag);
        sheet->runAction(tween);
    } else {
        sheet->setOpacity(static_cast<uint8_t>(opacity));
    }
}

void MVSpotLight::deactivateSpotlightSystem(bool fade) {
    if (!spotlightSystemActive_) return;
    spotlightSystemActive_ = false;
    // Zeroing the value means the next activation's changeShadowOpacity is never skipped as
    // unchanged.
    shadowAlpha_ = 0;
    if (!fade) {
        stopSpotlightSystem();
        return;
    }
    CCSprite* sheet = renderTexture_->sprite();
    // This fade is untagged, so changeShadowOpacity does not stop it, but the stopAllActions in
    // activation does. update keeps refreshing the sheet until stopSpotlightSystem runs at the
    // end.
    sheet->runAction(CCSequence::actionOne(
        CCActionTween::actionWithDuration(kFadeSeconds, "opacity", sheet->opacity(), 0),
        CCCallFunc::actionWithTarget<MVSpotLight>(this, &MVSpotLight::stopSpotlightSystem)));
}

// Hides the sheet, zeroes its opacity and unschedules every selector of this node, including
// update.
void MVSpotLight::stopSpotlightSystem() {
    renderTexture_->setVisible(false);
    renderTexture_->sprite()->setOpacity(0);
    unscheduleAllSelectors();
}

}  // namespace glimward
