/*
 * A modal spinner layer. init makes a transparent colour layer the size of the screen, with an
 * additively blended circle at its centre. show attaches the layer and starts tagged fade-ins, and
 * fadeAndRemove stops only those tagged fades before fading out. The layer leaves its parent when
 * the circle's fade-out ends, or at once when there is no circle sprite.
 */
#include "LoadingCircle.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "CCTouchDispatcher.h"

#include <GLES2/gl2.h>

using namespace engine;

namespace {
// The tags tell the two fade-ins apart, the circle's and the background's, so each can be stopped
// without stopping the endless rotation.
constexpr int kCircleFadeTag = 0;
constexpr int kBackgroundFadeTag = 1;
}  // namespace

LoadingCircle* LoadingCircle::create() {
    auto* circle = new LoadingCircle();
    if (circle->init()) {
        circle->autorelease();
        return circle;
    }
    delete circle;
    return nullptr;
}

bool LoadingCircle::init() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    // Alpha 0 keeps the background invisible until show fades it in.
    if (!CCLayerColor::initWithColor(ccColor4B{0, 0, 0, 0}, win.width, win.height)) return false;
    circleSprite = CCSprite::create("loadingCircle.png");
    if (circleSprite) {
        circleSprite->setPosition(CCPoint(win.width / 2, win.height / 2));
        // GL_SRC_ALPHA with GL_ONE adds the circle's colour onto whatever lies behind it.
        circleSprite->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
        addChild(circleSprite);
    }
    return true;
}

void LoadingCircle::draw() {
    // Only the layer's own colour rectangle is skipped when fade is off; its children, the circle
    // included, are still visited and drawn.
    if (fade) CCLayerColor::draw();
}

void LoadingCircle::registerWithTouchDispatcher() {
    // Swallowing at a priority near the lowest int means this layer gets each touch first and no
    // other handler sees it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void LoadingCircle::show() {
    CCNode* parent = parentLayer ? parentLayer : CCDirector::sharedDirector()->getRunningScene();
    if (parent) parent->addChild(this, kZOrder);
    if (fade) {
        setOpacity(0);
        // The dim background reaches opacity 150 of 255 in 0.4 s.
        CCAction* fadeIn = CCFadeTo::create(0.4f, 150);
        fadeIn->setTag(kBackgroundFadeTag);
        runAction(fadeIn);
    }
    if (!circleSprite) return;
    circleSprite->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 360)));
    circleSprite->setOpacity(0);
    CCAction* fadeIn = CCFadeTo::create(0.4f, 200);
    fadeIn->setTag(kCircleFadeTag);
    circleSprite->runAction(fadeIn);
}

void LoadingCircle::fadeAndRemove() {
    if (circleSprite) {
        // Stopping the fade-in lets the fade-out start from the opacity the circle has reached,
        // without the two fades fighting.
        circleSprite->stopActionByTag(kCircleFadeTag);
        circleSprite->runAction(CCSequence::createWithTwoActions(
            CCFadeTo::create(0.3f, 0), CCCallFunc::create(this, callfunc_selector(LoadingCircle::removeSelf))));
    } else {
        removeSelf();
    }
    if (fade) {
        stopActionByTag(kBackgroundFadeTag);
        runAction(CCFadeTo::create(0.3f, 0));
    }
}
