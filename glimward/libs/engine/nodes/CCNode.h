#pragma once
// Base of everything in the scene graph: a 2D transform relative to the parent (kept in points
// and in pixels), children in z order, a tag, an optional camera and grid, and the running flag.
// Per-frame work goes through the shared scheduler, actions through the shared action manager.
// A node also carries a time warp (its own factor, two immunity flags and a class-wide global
// factor) that it passes to the children it gains and to every action it runs.
#include <string>

#include "base/CCArray.h"
#include "director/CCScheduler.h"
#include "base/CGAffineTransform.h"
#include "base/CGGeometry.h"
#include "base/NSObject.h"

namespace glimward {

class CCAction;
class CCCamera;
class CCGridBase;
class UITouch;

class CCNode : public NSObject {
public:
    // Autoreleased.
    static CCNode* node();

    CCNode() : isTransformDirty_(true), isInverseDirty_(true), isTransformGLDirty_(true) {}
    ~CCNode() override;
    bool init() override;
    // "<Class = ADDRESS | Tag = tag>"
    std::string description() const override;
    // Answers "scale" and "scaleX".
    bool setValueForKey(const std::string& key, float value) override;

    // ---- properties ----
    float rotation() const { return rotation_; }
    virtual void setRotation(float rotation);
    float scaleX() const { return scaleX_; }
    virtual void setScaleX(float scaleX);
    float scaleY() const { return scaleY_; }
    virtual void setScaleY(float scaleY);
    // Both scales must be equal.
    float scale() const;
    virtual void setScale(float scale);
    float skewX() const { return skewX_; }
    virtual void setSkewX(float skewX);
    float skewY() const { return skewY_; }
    virtual void setSkewY(float skewY);
    CGPoint position() const { return position_; }
    virtual void setPosition(CGPoint position);
    CGPoint positionInPixels() const { return positionInPixels_; }
    virtual void setPositionInPixels(CGPoint position);
    CGPoint anchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(CGPoint anchorPoint);
    CGPoint anchorPointInPixels() const { return anchorPointInPixels_; }
    CGSize contentSize() const { return contentSize_; }
    virtual void setContentSize(CGSize size);
    CGSize contentSizeInPixels() const { return contentSizeInPixels_; }
    virtual void setContentSizeInPixels(CGSize size);
    bool isRelativeAnchorPoint() const { return isRelativeAnchorPoint_; }
    virtual void setIsRelativeAnchorPoint(bool relative);
    // In points; kept in pixels.
    float vertexZ() const;
    virtual void setVertexZ(float vertexZ);
    bool visible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int zOrder() const { return zOrder_; }
    // Null until the first child arrives.
    CCArray* children() const { return children_; }
    CCNode* parent() const { return parent_; }
    void setParent(CCNode* parent) { parent_ = parent; }
    CCGridBase* grid() const { return grid_; }
    void setGrid(CCGridBase* grid);
    // Made on the first request.
    CCCamera* camera();
    bool isRunning() const { return isRunning_; }
    void* userData() const { return userData_; }
    void setUserData(void* userData) { userData_ = userData; }
    CGPoint offsetPos() const { return offsetPos_; }
    void setOffsetPos(CGPoint offsetPos) { offsetPos_ = offsetPos; }

    // ---- time warp ----
    static void setGlobalTimeWarp(float factor);
    float globalTimeWarp() const;
    float timeWarpValue() const { return timeWarpValue_; }
    bool timeWarpImmune() const { return timeWarpImmune_; }
    bool globalTimeWarpImmune() const { return globalTimeWarpImmune_; }
    // These three set the value on the whole subtree.
    virtual void setTimeWarpValue(float value);
    virtual void setTimeWarpImmune(bool immune);
    virtual void setGlobalTimeWarpImmune(bool immune);
    // Pushes the factor and this node's immunity flags into its running actions.
    void updateActionTimeWarp(float factor);

    // ---- children ----
    void addChild(CCNode* child);
    void addChild(CCNode* child, int z);
    virtual void addChild(CCNode* child, int z, int tag);
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child, bool cleanup);
    void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // The first child in z order with the tag, or null.
    CCNode* getChildByTag(int tag) const;
    // The child goes after every sibling of the new z.
    virtual void reorderChild(CCNode* child, int z);

    // ---- scene life cycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops every action and timer of the subtree for good.
    virtual void cleanup();

    // ---- drawing ----
    virtual void draw() {}
    virtual void visit();
    // Multiplies this node's transform (and camera) into the current GL matrix.
    virtual void transform();
    void transformAncestors();

    // ---- layout ----
    // Marks the transform changed in all three respects, so the next layout() lays out.
    virtual void setNeedsLayout() { markDirty(); }
    // Only while all three marks are set: layoutChildren, then a fresh grid of the running kind.
    void layout();
    virtual void layoutChildren() {}

    // ---- actions ----
    // Copies the node's time warp into the action; it stays paused while the node is not running.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // ---- scheduling ----
    // Called every frame once scheduleUpdate registered it.
    virtual void update(float dt) {}
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(ccTimeSelector selector);
    void schedule(ccTimeSelector selector, float interval);
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0) {
        schedule(ccSelector(selector), interval);
    }
    void unschedule(ccTimeSelector selector);
    template <class T>
    void unschedule(void (T::*selector)(float)) {
        unschedule(ccSelector(selector));
    }
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- transforms (pixels) and conversions (points) ----
    virtual CGAffineTransform nodeToParentTransform();
    CGAffineTransform parentToNodeTransform();
    CGAffineTransform nodeToWorldTransform();
    CGAffineTransform worldToNodeTransform();
    CGPoint convertToNodeSpace(CGPoint worldPoint);
    CGPoint convertToWorldSpace(CGPoint nodePoint);
    CGPoint convertToNodeSpaceAR(CGPoint worldPoint);
    CGPoint convertToWorldSpaceAR(CGPoint nodePoint);
    CGPoint convertToWindowSpace(CGPoint nodePoint);
    // A touch's place in its view, turned to GL and then to this node's space (AR: from the anchor).
    CGPoint convertTouchToNodeSpace(const UITouch* touch);
    CGPoint convertTouchToNodeSpaceAR(const UITouch* touch);
    CGRect boundingBox();
    CGRect boundingBoxInPixels();

    // ---- callback helpers, argument-less so that call actions can target them ----
    void hideMe();
    void removeMeAndCleanup();

protected:
    virtual void childrenAlloc();
    virtual void insertChild(CCNode* child, int z);
    virtual void detachChild(CCNode* child, bool cleanup);
    void _setZOrder(int z) { zOrder_ = z; }
    void markDirty() { isTransformDirty_ = isInverseDirty_ = isTransformGLDirty_ = true; }

private:
    void updateAnchorPointInPixels();

    float rotation_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    CGPoint position_;
    CGPoint positionInPixels_;
    float skewX_ = 0, skewY_ = 0;
    bool visible_ = true;
    CGPoint anchorPointInPixels_;
    CGPoint anchorPoint_;
    bool isRelativeAnchorPoint_ = true;
    CGSize contentSize_;
    CGSize contentSizeInPixels_;
    CGAffineTransform transform_ = CGAffineTransformIdentity;
    CGAffineTransform inverse_ = CGAffineTransformIdentity;
    float transformGL_[16] = {};
    float vertexZ_ = 0;
    CCCamera* camera_ = nullptr;
    CCGridBase* grid_ = nullptr;
    int zOrder_ = 0;
    CCArray* children_ = nullptr;
    CCNode* parent_ = nullptr;
    int tag_ = -1;
    void* userData_ = nullptr;
    bool isRunning_ = false;
    float timeWarpValue_ = 1.0f;
    bool timeWarpImmune_ = true;
    bool globalTimeWarpImmune_ = true;
    CGPoint offsetPos_;
    bool isTransformDirty_ : 1;
    bool isInverseDirty_ : 1;
    bool isTransformGLDirty_ : 1;
};

// The tag of nothing; lookups by tag refuse it.
constexpr int kCCNodeTagInvalid = -1;

}  // namespace glimward
