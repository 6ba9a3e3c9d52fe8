/*
 * Implements the scene-graph node. Setters store a value and mark three cached results stale: the
 * node-to-parent transform, its inverse and the GL matrix, each rebuilt lazily when asked for.
 * Children sit in a CCArray kept in z order, with a newcomer placed after siblings of equal z.
 * Adding or removing a child drives its enter and exit calls while this node runs. Timers and
 * actions go to the shared scheduler and action manager with the node as target and start paused
 * when it is not running. Point conversions scale by the content scale factor around transforms
 * kept in pixels.
 */
#include "nodes/CCNode.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "nodes/CCCamera.h"
#include "grids/CCGrid3D.h"
#include "grids/CCGridBase.h"
#include "grids/CCTiledGrid3D.h"
#include "base/ccCreate.h"
#include "director/ccDirectorServices.h"
#include "support/ccGLMatrix.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"
#include "platform/UITouch.h"

namespace glimward {

namespace {

// One factor shared by every node: setGlobalTimeWarp writes it and globalTimeWarp reads it.
float globalNodeTimeWarp_ = 1.0f;
constexpr float kDegreesToRadians = 0.017453292f;

// A factor of 1 returns the input untouched; otherwise each component is scaled, e.g. (10, 4)
// times 2 gives (20, 8).
CGPoint pointTimes(CGPoint p, float f) { return f == 1.0f ? p : CGPoint{p.x * f, p.y * f}; }
CGSize sizeTimes(CGSize s, float f) { return f == 1.0f ? s : CGSize{s.width * f, s.height * f}; }

}  // namespace

CCNode* CCNode::node() {
    CCNode* node = new CCNode();
    return ccAutoreleased(node, node->init());
}

CCNode::~CCNode() {
    if (camera_) camera_->release();
    if (grid_) grid_->release();
    if (children_) {
        // Each child's parent pointer is cleared before the array goes, so a child kept alive
        // elsewhere holds no pointer to this node.
        for (NSObject* child : *children_) static_cast<CCNode*>(child)->parent_ = nullptr;
        children_->release();
    }
}

// Children, camera and grid are left as they are; markDirty makes the first transform query
// rebuild from these values.
bool CCNode::init() {
    isRunning_ = false;
    skewX_ = skewY_ = 0;
    rotation_ = 0;
    scaleX_ = scaleY_ = 1;
    position_ = positionInPixels_ = CGPointZero;
    anchorPoint_ = anchorPointInPixels_ = CGPointZero;
    contentSize_ = contentSizeInPixels_ = CGSizeZero;
    isRelativeAnchorPoint_ = true;
    markDirty();
    vertexZ_ = 0;
    visible_ = true;
    tag_ = kCCNodeTagInvalid;
    zOrder_ = 0;
    userData_ = nullptr;
    timeWarpValue_ = 1.0f;
    timeWarpImmune_ = true;
    globalTimeWarpImmune_ = true;
    return true;
}

std::string CCNode::description() const {
    char text[64];
    // The address prints as at least 8 hex digits, and the text is cut at 63 characters.
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | Tag = %i>", reinterpret_cast<std::uintptr_t>(this), tag_);
    return "<" + className() + text;
}

bool CCNode::setValueForKey(const std::string& key, float value) {
    if (key == "scale") {
        setScale(value);
    } else if (key == "scaleX") {
        setScaleX(value);
    } else {
        // Any other key reports false and changes nothing.
        return false;
    }
    return true;
}

// ---- properties ----

void CCNode::setRotation(float rotation) {
    rotation_ = rotation;
    markDirty();
}

void CCNode::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markDirty();
}

void CCNode::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markDirty();
}

float CCNode::scale() const {
    // Fires when the two scales differ; scaleX_ is what is returned.
    NSAssert(scaleX_ == scaleY_, "CCNode#scale. ScaleX != ScaleY. Don't know which one to return");
    return scaleX_;
}

void CCNode::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markDirty();
}

void CCNode::setSkewX(float skewX) {
    skewX_ = skewX;
    markDirty();
}

void CCNode::setSkewY(float skewY) {
    skewY_ = skewY;
    markDirty();
}

void CCNode::setPosition(CGPoint position) {
    position_ = position;
    // Pixels track points by the scale factor: with a factor of 2, (10, 5) points store (20, 10)
    // pixels.
    positionInPixels_ = pointTimes(position, __ccContentScaleFactor);
    markDirty();
}

void CCNode::setPositionInPixels(CGPoint position) {
    positionInPixels_ = position;
    position_ = pointTimes(position, 1.0f / __ccContentScaleFactor);
    markDirty();
}

// The anchor is a fraction of the content size, e.g. 100x50 pixels with anchor (0.5, 0.5) gives
// (50, 25).
void CCNode::updateAnchorPointInPixels() {
    anchorPointInPixels_ = CGPoint{contentSizeInPixels_.width * anchorPoint_.x,
                                   contentSizeInPixels_.height * anchorPoint_.y};
}

void CCNode::setAnchorPoint(CGPoint anchorPoint) {
    // An equal anchor returns early and keeps the cached transforms valid.
    if (CGPointEqualToPoint(anchorPoint, anchorPoint_)) return;
    anchorPoint_ = anchorPoint;
    updateAnchorPointInPixels();
    markDirty();
}

void CCNode::setContentSize(CGSize size) {
    if (CGSizeEqualToSize(size, contentSize_)) return;
    contentSize_ = size;
    contentSizeInPixels_ = sizeTimes(size, __ccContentScaleFactor);
    updateAnchorPointInPixels();
    markDirty();
}

void CCNode::setContentSizeInPixels(CGSize size) {
    // Compared in pixels, while setContentSize compares in points.
    if (CGSizeEqualToSize(size, contentSizeInPixels_)) return;
    contentSizeInPixels_ = size;
    contentSize_ = sizeTimes(size, 1.0f / __ccContentScaleFactor);
    updateAnchorPointInPixels();
    markDirty();
}

void CCNode::setIsRelativeAnchorPoint(bool relative) {
    isRelativeAnchorPoint_ = relative;
    markDirty();
}

// Stored in pixels: with a factor of 2, setVertexZ(3) keeps 6 and vertexZ() gives back 3.
float CCNode::vertexZ() const { return vertexZ_ / __ccContentScaleFactor; }

void CCNode::setVertexZ(float vertexZ) { vertexZ_ = vertexZ * __ccContentScaleFactor; }

void CCNode::setGrid(CCGridBase* grid) {
    // Retaining the new grid first keeps a grid set again over itself from being released in
    // between.
    if (grid) grid->retain();
    if (grid_) grid_->release();
    grid_ = grid;
}

CCCamera* CCNode::camera() {
    // Made lazily and released in the destructor.
    if (!camera_) {
        camera_ = new CCCamera();
        camera_->init();
    }
    return camera_;
}

// ---- time warp ----

void CCNode::setGlobalTimeWarp(float factor) { globalNodeTimeWarp_ = factor; }

float CCNode::globalTimeWarp() const { return globalNodeTimeWarp_; }

void CCNode::setTimeWarpValue(float value) {
    // Recurses, so every descendant ends up with the same value.
    timeWarpValue_ = value;
    if (!children_) return;
    for (uint32_t i = 0; i < children_->count(); ++i)
        static_cast<CCNode*>(children_->objectAtIndex(i))->setTimeWarpValue(value);
}

void CCNode::setTimeWarpImmune(bool immune) {
    timeWarpImmune_ = immune;
    if (!children_) return;
    for (uint32_t i = 0; i < children_->count(); ++i)
        static_cast<CCNode*>(children_->objectAtIndex(i))->setTimeWarpImmune(immune);
}

void CCNode::setGlobalTimeWarpImmune(bool immune) {
    globalTimeWarpImmune_ = immune;
    if (!children_) return;
    for (uint32_t i = 0; i < children_->count(); ++i)
        static_cast<CCNode*>(children_->objectAtIndex(i))->setGlobalTimeWarpImmune(immune);
}

void CCNode::updateActionTimeWarp(float factor) {
    // The factor is handed on, not stored on the node.
    CCActionManager::sharedManager()->updateTimeWarpInTarget(this, factor, timeWarpImmune_, globalTimeWarpImmune_);
}

// ---- children ----

void CCNode::addChild(CCNode* child) {
    NSAssert(child != nullptr, "Argument must be non-nil");
    addChild(child, child->zOrder_, child->tag_);
}

void CCNode::addChild(CCNode* child, int z) {
    NSAssert(child != nullptr, "Argument must be non-nil");
    addChild(child, z, child->tag_);
}

void CCNode::addChild(CCNode* child, int z, int tag) {
    NSAssert(child != nullptr, "Argument must be non-nil");
    NSAssert(child->parent_ == nullptr, "child already added. It can't be added again");
    // Only a warp that differs from the defaults is handed down, so a child's own values survive
    // a plain parent.
    if (timeWarpValue_ != 1.0f) child->setTimeWarpValue(timeWarpValue_);
    // Only a false flag is handed down; a parent whose flag is true leaves the child's flag as it
    // was.
    if (!timeWarpImmune_) child->setTimeWarpImmune(false);
    if (!globalTimeWarpImmune_) child->setGlobalTimeWarpImmune(false);
    // The array exists only from the first child on.
    if (!children_) childrenAlloc();
    insertChild(child, z);
    child->tag_ = tag;
    child->setParent(this);
    // Enter calls come last, once the child is sorted, tagged and parented; a child added to a
    // stopped node enters with the parent later.
    if (isRunning_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::childrenAlloc() {
    children_ = new CCArray();
    children_->initWithCapacity(4);
}

// When the last child's z is at most z, the child is appended. Otherwise the scan stops at the
// first z above z, which the last child guarantees. With z orders [-1, 0, 2], inserting 0 stops at
// index 2 and gives [-1, 0, 0, 2].
void CCNode::insertChild(CCNode* child, int z) {
    ccArray* arr = children_->data;
    CCNode* last = arr->count ? static_cast<CCNode*>(arr->items[arr->count - 1]) : nullptr;
    if (!last || last->zOrder_ <= z) {
        children_->addObject(child);
    } else {
        uint32_t index = 0;
        while (static_cast<CCNode*>(arr->items[index])->zOrder_ <= z) ++index;
        children_->insertObject(child, index);
    }
    // The child's z is set after placement, since the scan compares only siblings.
    child->_setZOrder(z);
}

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child, bool cleanup) {
    // A null child or one that is not a child is ignored.
    if (!child || !children_ || !children_->containsObject(child)) return;
    detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag, bool cleanup) {
    NSAssert(tag != kCCNodeTagInvalid, "Invalid tag");
    CCNode* child = getChildByTag(tag);
    // Removes only the first child carrying the tag.
    if (child) removeChild(child, cleanup);
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!children_) return;
    // The array is emptied only after the loop, so indices stay valid while each child exits and
    // is unparented.
    for (uint32_t i = 0; i < children_->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(children_->objectAtIndex(i));
        if (isRunning_) child->onExit();
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
    }
    children_->removeAllObjects();
}

void CCNode::detachChild(CCNode* child, bool cleanup) {
    if (isRunning_) child->onExit();
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    // Taken out of the array last, so the child is still held during its exit and cleanup calls.
    children_->removeObject(child);
}

CCNode* CCNode::getChildByTag(int tag) const {
    NSAssert(tag != kCCNodeTagInvalid, "Invalid tag");
    if (!children_) return nullptr;
    for (NSObject* object : *children_) {
        CCNode* child = static_cast<CCNode*>(object);
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

void CCNode::reorderChild(CCNode* child, int z) {
    NSAssert(child != nullptr, "Child must be non-nil");
    // Retained so the child survives while it is out of the array.
    child->retain();
    children_->removeObject(child);
    insertChild(child, z);
    child->release();
}

// ---- scene life cycle ----

void CCNode::onEnter() {
    // Children enter first; this node resumes and is flagged running after them. onExit runs in
    // the opposite order.
    if (children_) children_->makeObjectsPerformSelector(&CCNode::onEnter);
    resumeSchedulerAndActions();
    isRunning_ = true;
}

void CCNode::onEnterTransitionDidFinish() {
    if (children_) children_->makeObjectsPerformSelector(&CCNode::onEnterTransitionDidFinish);
}

void CCNode::onExit() {
    pauseSchedulerAndActions();
    isRunning_ = false;
    if (children_) children_->makeObjectsPerformSelector(&CCNode::onExit);
}

void CCNode::cleanup() {
    // Stops this node's actions and timers, then every descendant's.
    stopAllActions();
    unscheduleAllSelectors();
    if (children_) children_->makeObjectsPerformSelector(&CCNode::cleanup);
}

// ---- drawing ----

void CCNode::visit() {
    // An invisible node skips its whole subtree, children included.
    if (!visible_) return;
    ccGLPushMatrix();
    if (grid_ && grid_->active()) {
        grid_->beforeDraw();
        // With an active grid, the ancestors' transforms are applied again after beforeDraw, root
        // first.
        transformAncestors();
    }
    transform();
    if (children_) {
        uint32_t i = 0;
        // The count is read again at every step: a visit may add or remove children.
        for (; i < children_->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(children_->objectAtIndex(i));
            if (child->zOrder_ >= 0) break;
            child->visit();
        }
        draw();
        for (; i < children_->count(); ++i) static_cast<CCNode*>(children_->objectAtIndex(i))->visit();
    } else {
        draw();
    }
    if (grid_ && grid_->active()) grid_->afterDraw(this);
    ccGLPopMatrix();
}

void CCNode::layout() {
    // Works only while all three marks are set. transform() and nodeToParentTransform clear two of
    // them, so after a draw this does nothing until markDirty runs again.
    if (!(isTransformDirty_ && isInverseDirty_ && isTransformGLDirty_)) return;
    layoutChildren();
    if (!grid_ || !grid_->active()) return;
    CCGridBase* fresh = nullptr;
    // A grid of another kind leaves the old grid in place. Otherwise a new grid of the same size
    // replaces it through setGrid and is made active.
    if (dynamic_cast<CCTiledGrid3D*>(grid_)) fresh = CCTiledGrid3D::gridWithSize(grid_->gridSize());
    else if (dynamic_cast<CCGrid3D*>(grid_)) fresh = CCGrid3D::gridWithSize(grid_->gridSize());
    if (!fresh) return;
    setGrid(fresh);
    fresh->setActive(true);
}

void CCNode::transform() {
    // The GL matrix is rebuilt only when its mark is set, from the possibly cached node-to-parent
    // transform.
    if (isTransformGLDirty_) {
        CGAffineTransform t = nodeToParentTransform();
        CGAffineToGL(&t, transformGL_);
        isTransformGLDirty_ = false;
    }
    ccGLMultMatrix(transformGL_);
    if (vertexZ_ != 0) ccGLTranslate(0, 0, vertexZ_);
    // The camera is used only without an active grid, and shifting to the anchor and back makes it
    // act around the anchor.
    if (camera_ && !(grid_ && grid_->active())) {
        bool translate = anchorPointInPixels_.x != 0 || anchorPointInPixels_.y != 0;
        if (translate) ccGLTranslate(anchorPointInPixels_.x, anchorPointInPixels_.y, 0);
        camera_->locate();
        if (translate) ccGLTranslate(-anchorPointInPixels_.x, -anchorPointInPixels_.y, 0);
    }
}

void CCNode::transformAncestors() {
    // Recursing before transforming applies the root first and the direct parent last.
    if (!parent_) return;
    parent_->transformAncestors();
    parent_->transform();
}

// ---- actions ----

CCAction* CCNode::runAction(CCAction* action) {
    NSAssert(action != nullptr, "Argument must be non-nil");
    // The node's warp always wins over what the action carried.
    action->setTimeWarpValue(timeWarpValue());
    action->setTimeWarpImmune(timeWarpImmune());
    action->setGlobalTimeWarpImmune(globalTimeWarpImmune());
    // The action is added paused while the node is not running; onEnter resumes it.
    CCActionManager::sharedManager()->addAction(action, this, !isRunning_);
    return action;
}

void CCNode::stopAllActions() { CCActionManager::sharedManager()->removeAllActionsFromTarget(this); }

void CCNode::stopAction(CCAction* action) { CCActionManager::sharedManager()->removeAction(action); }

void CCNode::stopActionByTag(int tag) {
    NSAssert(tag != kCCNodeTagInvalid, "Invalid tag");
    CCActionManager::sharedManager()->removeActionByTag(tag, this);
}

CCAction* CCNode::getActionByTag(int tag) const {
    NSAssert(tag != kCCNodeTagInvalid, "Invalid tag");
    return CCActionManager::sharedManager()->getActionByTag(tag, this);
}

unsigned CCNode::numberOfRunningActions() const {
    return CCActionManager::sharedManager()->numberOfRunningActionsInTarget(this);
}

// ---- scheduling ----

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority) {
    // As with actions, the update starts paused while the node is not running.
    CCScheduler::sharedScheduler()->scheduleUpdateForTarget(this, priority, !isRunning_);
}

void CCNode::unscheduleUpdate() { CCScheduler::sharedScheduler()->unscheduleUpdateForTarget(this); }

void CCNode::schedule(ccTimeSelector selector) { schedule(selector, 0); }

void CCNode::schedule(ccTimeSelector selector, float interval) {
    NSAssert(selector != nullptr, "Argument must be non-nil");
    NSAssert(interval >= 0, "Arguemnt must be positive");
    CCScheduler::sharedScheduler()->scheduleSelector(selector, this, interval, !isRunning_);
}

void CCNode::unschedule(ccTimeSelector selector) {
    // A null selector is ignored.
    if (!selector) return;
    CCScheduler::sharedScheduler()->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() { CCScheduler::sharedScheduler()->unscheduleAllSelectorsForTarget(this); }

void CCNode::pauseSchedulerAndActions() {
    CCScheduler::sharedScheduler()->pauseTarget(this);
    CCActionManager::sharedManager()->pauseTarget(this);
}

void CCNode::resumeSchedulerAndActions() {
    CCScheduler::sharedScheduler()->resumeTarget(this);
    CCActionManager::sharedManager()->resumeTarget(this);
}

// ---- transforms ----

CGAffineTransform CCNode::nodeToParentTransform() {
    // The cache is returned until a setter marks it dirty.
    if (!isTransformDirty_) return transform_;
    CGAffineTransform t = CGAffineTransformIdentity;
    // Each step is a premultiplication, so the ones written last act first on a point.
    if (!isRelativeAnchorPoint_ && (anchorPointInPixels_.x != 0 || anchorPointInPixels_.y != 0))
        t = CGAffineTransformTranslate(t, anchorPointInPixels_.x, anchorPointInPixels_.y);
    if (positionInPixels_.x != 0 || positionInPixels_.y != 0)
        t = CGAffineTransformTranslate(t, positionInPixels_.x, positionInPixels_.y);
    // Negated, so positive degrees turn clockwise in a y-up space.
    if (rotation_ != 0) t = CGAffineTransformRotate(t, -rotation_ * kDegreesToRadians);
    if (skewX_ != 0 || skewY_ != 0) {
        // Skew goes to the off-diagonal terms: skewX 45 gives c = tan 45 = 1, so x becomes x + y.
        CGAffineTransform skew = CGAffineTransformMake(1, std::tan(skewY_ * kDegreesToRadians),
                                                       std::tan(skewX_ * kDegreesToRadians), 1, 0, 0);
        t = CGAffineTransformConcat(skew, t);
    }
    if (scaleX_ != 1 || scaleY_ != 1) t = CGAffineTransformScale(t, scaleX_, scaleY_);
    if (anchorPointInPixels_.x != 0 || anchorPointInPixels_.y != 0)
        t = CGAffineTransformTranslate(t, -anchorPointInPixels_.x, -anchorPointInPixels_.y);
    transform_ = t;
    isTransformDirty_ = false;
    return transform_;
}

CGAffineTransform CCNode::parentToNodeTransform() {
    if (isInverseDirty_) {
        // Computed from the forward transform, which is itself rebuilt first if dirty.
        inverse_ = CGAffineTransformInvert(nodeToParentTransform());
        isInverseDirty_ = false;
    }
    return inverse_;
}

CGAffineTransform CCNode::nodeToWorldTransform() {
    CGAffineTransform t = nodeToParentTransform();
    // Concatenating each ancestor after t applies this node first and the root last.
    for (CCNode* p = parent_; p; p = p->parent_) t = CGAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

// Not cached: every call walks the ancestors and inverts again.
CGAffineTransform CCNode::worldToNodeTransform() { return CGAffineTransformInvert(nodeToWorldTransform()); }

CGPoint CCNode::convertToNodeSpace(CGPoint worldPoint) {
    float f = __ccContentScaleFactor;
    // Points go to pixels, through the pixel transform, and back. With a factor of 2, world (10,
    // 10) is transformed as (20, 20), and the result is halved.
    CGPoint p = CGPointApplyAffineTransform(pointTimes(worldPoint, f), worldToNodeTransform());
    return pointTimes(p, 1.0f / f);
}

CGPoint CCNode::convertToWorldSpace(CGPoint nodePoint) {
    float f = __ccContentScaleFactor;
    CGPoint p = CGPointApplyAffineTransform(pointTimes(nodePoint, f), nodeToWorldTransform());
    return pointTimes(p, 1.0f / f);
}

CGPoint CCNode::convertToNodeSpaceAR(CGPoint worldPoint) {
    // The anchor is taken back to points, so the result is measured from the anchor.
    CGPoint anchor = pointTimes(anchorPointInPixels_, 1.0f / __ccContentScaleFactor);
    CGPoint p = convertToNodeSpace(worldPoint);
    return CGPoint{p.x - anchor.x, p.y - anchor.y};
}

CGPoint CCNode::convertToWorldSpaceAR(CGPoint nodePoint) {
    CGPoint anchor = pointTimes(anchorPointInPixels_, 1.0f / __ccContentScaleFactor);
    return convertToWorldSpace(CGPoint{nodePoint.x + anchor.x, nodePoint.y + anchor.y});
}

CGPoint CCNode::convertToWindowSpace(CGPoint nodePoint) {
    const ccDirectorServices* director = ccGetDirectorServices();
    // Yields (0, 0) until the director provides a conversion.
    if (!director || !director->convertToUI) return CGPointZero;
    return director->convertToUI(convertToWorldSpace(nodePoint));
}

// (0, 0) in GL before the director installs its conversions, like the other conversions.
static CGPoint touchInGL(const UITouch* touch) {
    const ccDirectorServices* director = ccGetDirectorServices();
    if (!touch || !director || !director->convertToGL) return CGPointZero;
    return director->convertToGL(touch->locationInView());
}

CGPoint CCNode::convertTouchToNodeSpace(const UITouch* touch) { return convertToNodeSpace(touchInGL(touch)); }

CGPoint CCNode::convertTouchToNodeSpaceAR(const UITouch* touch) { return convertToNodeSpaceAR(touchInGL(touch)); }

CGRect CCNode::boundingBoxInPixels() {
    CGRect rect = CGRectMake(0, 0, contentSizeInPixels_.width, contentSizeInPixels_.height);
    // The content rectangle in pixels, put through the node-to-parent transform, as a box in the
    // parent's pixel space.
    return CGRectApplyAffineTransform(rect, nodeToParentTransform());
}

CGRect CCNode::boundingBox() {
    CGRect r = boundingBoxInPixels();
    float f = __ccContentScaleFactor;
    // Each field is divided by the factor to return to points.
    return CGRectMake(r.origin.x / f, r.origin.y / f, r.size.width / f, r.size.height / f);
}

// ---- callback helpers ----

void CCNode::hideMe() { setVisible(false); }

void CCNode::removeMeAndCleanup() { removeFromParentAndCleanup(true); }

}  // namespace glimward
