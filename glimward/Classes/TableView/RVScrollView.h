#pragma once
// A window (the view size) onto a larger content node, the container: one finger drags it with
// per-frame inertia after release, two fingers zoom it between the zoom limits. Drawing is clipped
// to the window; offsets move the container and are reported to the delegate.
//
// Offset limits are (0, 0) at most and (view height - content height, view width - content
// width) at least: x from the heights, y from the widths. Screens rely on that order (the level
// map passes its sizes swapped). Every clamp applies the upper limit first, so content smaller
// than the window rests at its (positive) minimum.
#include "nodes/CCLayer.h"

namespace glimward {

class RVScrollView;

// Both optional: the defaults do nothing.
class RVScrollViewDelegate {
public:
    virtual ~RVScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(RVScrollView* view) {}
    virtual void scrollViewDidZoom(RVScrollView* view) {}
};

// What pause: and resume: reach among the container's children.
class RVPausable {
public:
    virtual ~RVPausable() = default;
    virtual void pause(NSObject* sender) = 0;
    virtual void resume(NSObject* sender) = 0;
};

enum RVScrollViewDirection : int {
    kRVScrollViewDirectionHorizontal = 0,
    kRVScrollViewDirectionVertical = 1,
    kRVScrollViewDirectionBoth = 2,
};

class RVScrollView : public CCLayer, public RVPausable {
public:
    static RVScrollView* viewWithViewSize(CGSize size);
    // A null container gets an empty layer.
    static RVScrollView* viewWithViewSize(CGSize size, CCNode* container);
    ~RVScrollView() override;
    // A view needs its size: plain init stops the program.
    bool init() override;
    bool initWithViewSize(CGSize size);
    virtual bool initWithViewSize(CGSize size, CCNode* container);

    // ---- offsets and zoom ----
    CGPoint contentOffset() const;
    void setContentOffset(CGPoint offset);
    void setContentOffset(CGPoint offset, bool animated);
    void setContentOffsetInDuration(CGPoint offset, float seconds);
    float zoomScale() const;
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float seconds);
    CGPoint maxContainerOffset() const { return CGPoint{0, 0}; }
    CGPoint minContainerOffset() const;
    void relocateContainer(bool animated);
    bool isNodeVisible(CCNode* node);

    CGSize viewSize() const { return viewSize_; }
    void setViewSize(CGSize size);
    CGSize contentSize() const;
    void setContentSize(CGSize size) override;

    void pause(NSObject* sender) override;
    void resume(NSObject* sender) override;

    // ---- node tree and drawing ----
    // The container goes into the view, everything else into the container, anchored at (0, 0).
    void addChild(CCNode* child, int z, int tag) override;
    using CCNode::addChild;
    // The view keeps its anchor.
    void setAnchorPoint(CGPoint) override {}
    void layoutChildren() override;
    void visit() override;
    // "zoomScale", for the zoom tween.
    bool setValueForKey(const std::string& key, float value) override;

    // ---- touch ----
    void registerWithTouchDispatcher() override;
    // Disabling also forgets the touches on the view.
    void setIsTouchEnabled(bool enabled);
    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;
    void ccTouchMoved(UITouch* touch, UIEvent* event) override;
    void ccTouchEnded(UITouch* touch, UIEvent* event) override;
    void ccTouchCancelled(UITouch* touch, UIEvent* event) override;

    // ---- properties ----
    int direction() const { return direction_; }
    void setDirection(int direction) { direction_ = direction; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    RVScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(RVScrollViewDelegate* delegate) { delegate_ = delegate; }
    float maxZoomScale() const { return maxScale_; }
    void setMaxZoomScale(float scale) { maxScale_ = scale; }
    float minZoomScale() const { return minScale_; }
    void setMinZoomScale(float scale) { minScale_ = scale; }
    CCNode* container() const { return container_; }
    void setContainer(CCNode* container);
    CGPoint touchPoint() const { return touchPoint_; }
    void setTouchPoint(CGPoint point) { touchPoint_ = point; }
    bool touchMoved() const { return touchMoved_; }
    void setTouchMoved(bool moved) { touchMoved_ = moved; }
    bool isDragging() const { return isDragging_; }

    // ---- per-frame steps (scheduled) ----
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();

protected:
    void computeInsets();
    // The touches on the view, in the order they began.
    const NSSet& touches() const { return touches_; }
    CGPoint touchInView(UITouch* touch);
    CGPoint touchInContainer(UITouch* touch);

    CCNode* container_ = nullptr;
    CGSize viewSize_{0, 0};

private:
    void beforeDraw();
    void afterDraw();
    void forgetTouch(UITouch* touch);

    int direction_ = kRVScrollViewDirectionBoth;
    bool bounces_ = true;
    bool clipsToBounds_ = true;
    RVScrollViewDelegate* delegate_ = nullptr;
    NSSet touches_;
    CGPoint touchPoint_{0, 0};
    float touchLength_ = 0;
    bool isDragging_ = false;
    bool touchMoved_ = false;
    CGPoint scrollDistance_{0, 0};
    CGPoint maxInset_{0, 0};
    CGPoint minInset_{0, 0};
    float maxScale_ = 1.0f;
    float minScale_ = 1.0f;
};

}  // namespace glimward
