/*
 * Keeps a lazily made shared registry of stroke nodes. createCCStroke builds a stroke, parents it
 * in the action layer and records it; addStroke records one made elsewhere; deactivateStroke drops
 * a stroke from the record and from the scene. The recorded array is what the limit counts.
 */
#include "MVObjectManager.h"

#include "base/CCArray.h"
#include "nodes/CCLayer.h"
#include "CCStroke.h"
#include "CCSpritePlus.h"
#include "GameManager.h"
#include "PlayWorld.h"

namespace glimward {

namespace {
MVObjectManager* shared = nullptr;
const unsigned kMostActiveStrokes = 5;
}  // namespace

MVObjectManager* MVObjectManager::sharedState() {
    if (!shared) {
        shared = new MVObjectManager();
        shared->initManager();
    }
    return shared;
}

bool MVObjectManager::hasSharedState() { return shared != nullptr; }

void MVObjectManager::purgeSharedState() {
    if (shared) shared->release();
}

bool MVObjectManager::initManager() {
    if (!CCNode::init()) return false;
    activeStrokes_ = new CCArray();
    activeStrokes_->initWithCapacity(5);
    return true;
}

MVObjectManager::~MVObjectManager() {
    // Clears the static pointer so the next sharedState call makes a fresh instance.
    if (shared == this) shared = nullptr;
    if (!activeStrokes_) return;
    for (uint32_t i = 0; i < activeStrokes_->count(); ++i)
        static_cast<CCStroke*>(activeStrokes_->objectAtIndex(i))->removeFromParentAndCleanup(true);
    activeStrokes_->release();
}

unsigned MVObjectManager::activeStrokeCount() const { return activeStrokes_ ? activeStrokes_->count() : 0; }

CCStroke* MVObjectManager::createCCStroke(CCSpritePlus* sprite, CCSpritePlus* owner, float thickness, ccColor3B color,
                                          bool force) {
    (void)force;  // the limit holds for every actor
    // With five recorded the check passes and a sixth is made; from six on it returns null.
    if (!sprite || activeStrokeCount() > kMostActiveStrokes) return nullptr;
    CCStroke* stroke = CCStroke::createStroke(sprite, owner, thickness, color);
    if (!stroke) return nullptr;
    PlayWorld* play = GameManager::sharedState()->playWorld();
    if (CCNode* layer = play ? play->actionLayer() : nullptr) {
        // An owner whose parent has z 5 puts the stroke at 4; with no owner or no parent it goes
        // to -1. Without an action layer the stroke is still recorded but has no parent.
        const int below = (owner && owner->parent() ? owner->parent()->zOrder() : 0) - 1;
        layer->addChild(stroke, below);
    }
    activeStrokes_->addObject(stroke);
    return stroke;
}

void MVObjectManager::addStroke(CCStroke* stroke) {
    if (stroke && !activeStrokes_->containsObject(stroke)) activeStrokes_->addObject(stroke);
}

void MVObjectManager::deactivateStroke(CCStroke* stroke) {
    if (!stroke) return;
    // Held across the removal, so dropping it from the array cannot free it before it leaves its
    // parent.
    stroke->retain();
    activeStrokes_->removeObject(stroke);
    stroke->removeFromParentAndCleanup(true);
    stroke->release();
}

}  // namespace glimward
