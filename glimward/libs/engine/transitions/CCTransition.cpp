/*
 * Runs a scene change: a transition retains the incoming scene and whatever scene the director is
 * running, draws both, and when finish() is called resets them and hands the incoming scene to the
 * director on a later scheduler tick. Touch dispatch is switched off from init until the
 * hand-over, a cut short or destruction, counted across all live transitions. CCTransitionFade
 * animates a colour layer over the two scenes and swaps their visibility at the midpoint.
 */
#include "transitions/CCTransition.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "nodes/CCCamera.h"
#include "director/CCDirector.h"
#include "nodes/CCLayer.h"
#include "platform/CCTouchDispatcher.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {

// Transitions made and not yet handed over; touch dispatch is off while any exists, so that one
// never shown (or replaced before it finished) cannot leave all input dead.
int transitionsHoldingTouches_ = 0;

void holdTouches() {
    ++transitionsHoldingTouches_;
    CCTouchDispatcher::sharedDispatcher()->setDispatchEvents(false);
}

void releaseTouches() {
    // Dispatch comes back only when the last holder lets go: with two transitions holding, the
    // first release leaves the count at 1 and touches off.
    if (--transitionsHoldingTouches_ == 0) CCTouchDispatcher::sharedDispatcher()->setDispatchEvents(true);
}

void resetScene(CCScene* scene, bool visible) {
    scene->setVisible(visible);
    scene->setPosition(CGPointZero);
    scene->setScale(1.0f);
    scene->setRotation(0);
    scene->camera()->restore();
}

}  // namespace

// ---- CCTransitionScene ----

CCTransitionScene::~CCTransitionScene() {
    // Covers a transition freed without ever handing over.
    if (holdsTouches_) releaseTouches();
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
}

bool CCTransitionScene::initWithDuration(float duration, CCScene* scene) {
    NSAssert(scene != nullptr, "Argument scene must be non-nil");
    if (!CCScene::init()) return false;
    duration_ = duration;
    // The new scene is retained before any earlier one is released, so re-initialising with the
    // same scene keeps it alive; the running scene may be null.
    scene->retain();
    if (inScene_) inScene_->release();
    inScene_ = scene;
    CCScene* running = CCDirector::sharedDirector()->runningScene();
    if (running) running->retain();
    if (outScene_) outScene_->release();
    outScene_ = running;
    NSAssert(inScene_ != outScene_, "Incoming scene must be different from the outgoing scene");
    // The flag keeps a second init from counting twice.
    if (!holdsTouches_) {
        holdsTouches_ = true;
        holdTouches();
    }
    sceneOrder();
    return true;
}

void CCTransitionScene::sceneOrder() { inSceneOnTop_ = true; }

void CCTransitionScene::draw() {
    CCScene::draw();
    // The scene visited first is drawn underneath; by default the incoming one ends up on top.
    CCScene* first = inSceneOnTop_ ? outScene_ : inScene_;
    CCScene* second = inSceneOnTop_ ? inScene_ : outScene_;
    if (first) first->visit();
    if (second) second->visit();
}

void CCTransitionScene::finish() {
    resetScene(inScene_, true);
    if (outScene_) resetScene(outScene_, false);
    // The replace is deferred to the scheduler instead of happening inside finish(), which the
    // fade reaches through a call-back action.
    schedule(&CCTransitionScene::setNewScene, 0);
}

void CCTransitionScene::setNewScene(float) {
    // Unscheduled first, so it runs a single time.
    unschedule(&CCTransitionScene::setNewScene);
    if (cutShort_) return;  // a later replace won
    CCDirector* director = CCDirector::sharedDirector();
    // Still what the director set when it installed this transition: true after a replace.
    sendCleanupToScene_ = director->sendCleanupToScene();
    director->replaceScene(inScene_);
    if (holdsTouches_) {
        holdsTouches_ = false;
        releaseTouches();
    }
    // finish() hid the outgoing scene; it is shown again here.
    if (outScene_) outScene_->setVisible(true);
}

CCNode* CCTransitionScene::outSceneOrStandIn() {
    if (outScene_) return outScene_;
    // With no outgoing scene, an invisible child node stands in, so callers get a node to act on.
    CCNode* standIn = CCNode::node();
    standIn->setVisible(false);
    addChild(standIn);
    return standIn;
}

void CCTransitionScene::hideOutShowIn() {
    inScene_->setVisible(true);
    if (outScene_) outScene_->setVisible(false);
}

void CCTransitionScene::onEnter() {
    CCScene::onEnter();
    inScene_->onEnter();
}

void CCTransitionScene::onExit() {
    CCScene::onExit();
    if (outScene_) outScene_->onExit();
    // A transition cut short never gives its incoming scene the finished-entering call.
    if (!cutShort_) inScene_->onEnterTransitionDidFinish();
}

void CCTransitionScene::cutShort(bool cleanupIn) {
    // Only the first call acts.
    if (cutShort_) return;
    cutShort_ = true;
    unschedule(&CCTransitionScene::setNewScene);
    sendCleanupToScene_ = CCDirector::sharedDirector()->sendCleanupToScene();
    // The incoming scene is exited only if it was entered, so a cut before onEnter does not exit
    // it.
    if (inScene_->isRunning()) inScene_->onExit();
    if (cleanupIn) inScene_->cleanup();
    if (holdsTouches_) {
        holdsTouches_ = false;
        releaseTouches();
    }
}

void CCTransitionScene::cleanup() {
    CCScene::cleanup();
    // The outgoing scene is cleaned up only if the director's cleanup flag was set when it was
    // read.
    if (sendCleanupToScene_ && outScene_) outScene_->cleanup();
}

// ---- CCTransitionSceneOriented ----

bool CCTransitionSceneOriented::initWithDuration(float duration, CCScene* scene, int orientation) {
    if (!CCTransitionScene::initWithDuration(duration, scene)) return false;
    orientation_ = orientation;
    return true;
}

// ---- CCTransitionFade ----

CCTransitionFade* CCTransitionFade::transitionWithDuration(float duration, CCScene* scene) {
    return CCTransitionScene::transitionWithDuration<CCTransitionFade>(duration, scene);
}

CCTransitionFade* CCTransitionFade::transitionWithDuration(float duration, CCScene* scene, ccColor3B color) {
    auto* transition = new CCTransitionFade();
    return ccAutoreleased(transition, transition->initWithDuration(duration, scene, color));
}

bool CCTransitionFade::initWithDuration(float duration, CCScene* scene) {
    return initWithDuration(duration, scene, ccColor3B{0, 0, 0});
}

bool CCTransitionFade::initWithDuration(float duration, CCScene* scene, ccColor3B color) {
    if (!CCTransitionScene::initWithDuration(duration, scene)) return false;
    // Alpha 0: the layer starts transparent, and CCFadeIn takes it to opaque.
    color_ = ccColor4B{color.r, color.g, color.b, 0};
    return true;
}

void CCTransitionFade::onEnter() {
    CCTransitionScene::onEnter();
    CCLayerColor* layer = CCLayerColor::layerWithColor(color_);
    // Hidden until hideOutShowIn runs at the midpoint. Example: a 1.0 second fade gives 0.5 s to
    // cover the old scene and 0.5 s to uncover the new one.
    inScene_->setVisible(false);
    addChild(layer, 2, kSceneFade);
    CCNode* fade = getChildByTag(kSceneFade);
    const float half = duration_ / 2;
    fade->runAction(CCSequence::actions(
        CCFadeIn::actionWithDuration(half),
        CCCallFunc::actionWithTarget<CCTransitionScene>(this, &CCTransitionScene::hideOutShowIn),
        CCFadeOut::actionWithDuration(half),
        CCCallFunc::actionWithTarget<CCTransitionScene>(this, &CCTransitionScene::finish)));
}

void CCTransitionFade::onExit() {
    CCTransitionScene::onExit();
    if (CCNode* fade = getChildByTag(kSceneFade)) {
        // A fade cut short still holds call-backs that retain this transition: drop them, or the
        // transition (and the touch hold it counts) would never be freed.
        fade->stopAllActions();
        removeChild(fade, false);
    }
}

}  // namespace glimward
