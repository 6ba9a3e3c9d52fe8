/*
 * Moves and scales a container node inside a fixed-size, clipped window. Touches drive a small
 * state machine. The first finger starts a drag that shifts the container by each move's delta,
 * and a second finger switches to pinch zoom. Lifting after movement schedules
 * deaccelerateScrolling, which keeps applying the last delta until it is small or meets a limit,
 * then eases back inside with relocateContainer. Immediate offset changes go through
 * setContentOffset, which reports to the delegate; animated ones report each frame through
 * performedAnimatedScroll. The cached insets are recomputed when the view size, content size,
 * container or zoom changes.
 */
#include "RVScrollView.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "director/CCDirector.h"
#include "grids/CCGridBase.h"
#include "platform/CCTouchDispatcher.h"
#include "support/CGPointExtension.h"
#include "base/ccCreate.h"
#include "support/ccGLMatrix.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {

// Length of every animated scroll, and of an animated zoom requested without its own duration.
constexpr float kAnimatedScrollSeconds = 0.25f;
// Fraction of the inertia step kept each frame: a step of 10 points falls just under 1 after 114
// frames (10 × 0.98^114 ≈ 0.9995).
constexpr float kInertiaDecay = 0.98f;

// Upper limit first, then the lower one: a minimum above the maximum wins.
float clampUpperFirst(float value, float low, float high) { return std::max(std::min(value, high), low); }

// Each axis is clamped on its own, e.g. (5, -900) between (-520, -300) and (0, 0) gives (0, -300).
CGPoint clampPoint(CGPoint p, CGPoint low, CGPoint high) {
    return CGPoint{clampUpperFirst(p.x, low.x, high.x), clampUpperFirst(p.y, low.y, high.y)};
}

}  // namespace

RVScrollView* RVScrollView::viewWithViewSize(CGSize size) { return viewWithViewSize(size, nullptr); }

RVScrollView* RVScrollView::viewWithViewSize(CGSize size, CCNode* container) {
    auto* view = new RVScrollView();
    return ccAutoreleased(view, view->initWithViewSize(size, container));
}

// Balances the retain taken in initWithViewSize or setContainer; the container is null if
// initialization stopped before it was set.
RVScrollView::~RVScrollView() {
    if (container_) container_->release();
}

bool RVScrollView::init() {
    NSAssert(false, "RVScrollView: DO NOT initialize RVScrollview directly.");
    return false;
}

bool RVScrollView::initWithViewSize(CGSize size) { return initWithViewSize(size, nullptr); }

bool RVScrollView::initWithViewSize(CGSize size, CCNode* container) {
    if (!CCLayer::init()) return false;
    if (!container) container = CCLayer::node();
    if (!container) return false;
    // The view keeps its own reference, released in the destructor or when setContainer swaps the
    // container out.
    container->retain();
    container_ = container;
    // container_ is assigned first so setViewSize already computes insets against it.
    setViewSize(size);
    // Calls the base setter directly; the override here only adds work when disabling.
    CCLayer::setIsTouchEnabled(true);
    // The container is sized directly, bypassing this class's setContentSize, so the computeInsets
    // call below is what refreshes the limits for the empty content.
    container_->setContentSize(CGSize{0, 0});
    container_->setPosition(CGPoint{0, 0});
    addChild(container_);
    computeInsets();
    return true;
}

// Null and the current container are ignored. The new one is retained before the old one is
// released and removed, so the view holds one reference to its container.
void RVScrollView::setContainer(CCNode* container) {
    if (container == container_ || !container) return;
    container->retain();
    if (container_) {
        if (container_->parent() == this) removeChild(container_, true);
        container_->release();
    }
    container_ = container;
    addChild(container_);
    computeInsets();
}

// ---- offsets and zoom ----

CGPoint RVScrollView::contentOffset() const { return container_->position(); }

void RVScrollView::setContentOffset(CGPoint offset) { setContentOffset(offset, false); }

void RVScrollView::setContentOffset(CGPoint offset, bool animated) {
    // The animated path neither clamps nor reports at once; reports come from
    // performedAnimatedScroll each frame.
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
        return;
    }
    // Clamping happens only with bouncing off; with bouncing on, an offset here can lie outside
    // the limits until relocateContainer runs.
    if (!bounces_) offset = clampPoint(offset, minContainerOffset(), maxContainerOffset());
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// The move runs on the container, and the trailing callback unschedules the per-frame report once
// the move completes.
void RVScrollView::setContentOffsetInDuration(CGPoint offset, float seconds) {
    CCFiniteTimeAction* scroll = CCMoveTo::actionWithDuration(seconds, offset);
    CCFiniteTimeAction* done = CCCallFunc::actionWithTarget(this, &RVScrollView::stoppedAnimatedScroll);
    container_->runAction(CCSequence::actionOne(scroll, done));
    schedule(&RVScrollView::performedAnimatedScroll);
}

void RVScrollView::performedAnimatedScroll(float) {
    // While a finger drags, only the report is unscheduled; the move action itself is not stopped
    // here.
    if (isDragging_) {
        unschedule(&RVScrollView::performedAnimatedScroll);
        return;
    }
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void RVScrollView::stoppedAnimatedScroll() { unschedule(&RVScrollView::performedAnimatedScroll); }

// Reads the x scale only; the setters in this class set both axes together.
float RVScrollView::zoomScale() const { return container_->scaleX(); }

void RVScrollView::setZoomScale(float scale) {
    if (container_->scaleX() == scale && container_->scaleY() == scale) return;
    CGPoint fixed;
    // touchLength_ is zero from a gesture's first touch until a second finger lands and keeps the
    // pinch's starting spread until the next first touch. Zero means the zoom pivots on the view's
    // centre; otherwise it pivots on touchPoint_.
    if (touchLength_ == 0)
        fixed = convertToWorldSpace(CGPoint{viewSize_.width * 0.5f, viewSize_.height * 0.5f});
    else
        fixed = touchPoint_;
    // The pivot's place in the container is captured before scaling so it can be put back under
    // the same world point afterwards.
    const CGPoint inContainer = container_->convertToNodeSpace(fixed);
    // The maximum applies first, so a minimum above the maximum wins.
    container_->setScale(std::max(minScale_, std::min(scale, maxScale_)));
    if (delegate_) delegate_->scrollViewDidZoom(this);
    computeInsets();
    // E.g. if doubling the scale carries the pivot's container point from world (100, 100) to
    // (200, 200), the container is shifted by (-100, -100).
    const CGPoint shift = ccpSub(fixed, container_->convertToWorldSpace(inContainer));
    setContentOffset(ccpAdd(container_->position(), shift));
}

void RVScrollView::setZoomScale(float scale, bool animated) {
    if (animated)
        setZoomScaleInDuration(scale, kAnimatedScrollSeconds);
    else
        setZoomScale(scale);
}

void RVScrollView::setZoomScaleInDuration(float scale, float seconds) {
    if (seconds <= 0) {
        setZoomScale(scale);
        return;
    }
    // Compares only the x scale, matching zoomScale.
    if (container_->scaleX() == scale) return;
    // The tween runs on the view and writes each step through setValueForKey, so every frame goes
    // through setZoomScale with its clamping and pivot.
    runAction(CCActionTween::actionWithDuration(seconds, "zoomScale", container_->scaleX(), scale));
}

bool RVScrollView::setValueForKey(const std::string& key, float value) {
    if (key != "zoomScale") return CCLayer::setValueForKey(key, value);
    setZoomScale(value);
    return true;
}

// Example: a 320×480 view with 320×1000 content gives (480 - 1000, 320 - 320) = (-520, 0).
CGPoint RVScrollView::minContainerOffset() const {
    const CGSize content = container_->contentSize();
    return CGPoint{viewSize_.height - content.height, viewSize_.width - content.width};
}

// Caches the limits that dragging and bouncing inertia read instead of recomputing them.
void RVScrollView::computeInsets() {
    maxInset_ = maxContainerOffset();
    minInset_ = minContainerOffset();
}

// Only the axes the direction allows are clamped, so a vertical view leaves x untouched. Nothing
// is set when already inside, so a no-op reports no scroll.
void RVScrollView::relocateContainer(bool animated) {
    const CGPoint old = container_->position();
    CGPoint moved = old;
    const CGPoint low = minContainerOffset(), high = maxContainerOffset();
    if (direction_ != kRVScrollViewDirectionVertical) moved.x = clampUpperFirst(old.x, low.x, high.x);
    if (direction_ != kRVScrollViewDirectionHorizontal) moved.y = clampUpperFirst(old.y, low.y, high.y);
    if (!CGPointEqualToPoint(moved, old)) setContentOffset(moved, animated);
}

bool RVScrollView::isNodeVisible(CCNode* node) {
    const CGPoint offset = contentOffset();
    const float zoom = zoomScale();
    // Undoes offset and zoom to get the window in container space: offset (0, -200) at zoom 2 with
    // a 320×480 view gives (0, 100, 160, 240). The node's bounding box is in its parent's space,
    // so this fits nodes placed directly in the container.
    const CGRect visible = CGRectMake(-offset.x / zoom, -offset.y / zoom, viewSize_.width / zoom,
                                      viewSize_.height / zoom);
    return CGRectIntersectsRect(visible, node->boundingBox());
}

void RVScrollView::setViewSize(CGSize size) {
    if (CGSizeEqualToSize(size, viewSize_)) return;
    viewSize_ = size;
    // Insets are recomputed only once a container exists.
    if (container_) computeInsets();
}

// Once a container exists, callers see the scrollable content's size, not the window's.
CGSize RVScrollView::contentSize() const { return container_ ? container_->contentSize() : CCLayer::contentSize(); }

void RVScrollView::setContentSize(CGSize size) {
    // The layer's own set-up sizes it before the container exists.
    if (!container_) {
        CCLayer::setContentSize(size);
        return;
    }
    container_->setContentSize(size);
    computeInsets();
}

void RVScrollView::pause(NSObject* sender) {
    // The container is paused first, then each direct child that implements RVPausable;
    // grandchildren are not reached.
    container_->pauseSchedulerAndActions();
    if (CCArray* kids = container_->children())
        for (uint32_t i = 0; i < kids->count(); ++i)
            if (auto* pausable = dynamic_cast<RVPausable*>(kids->objectAtIndex(i))) pausable->pause(sender);
}

void RVScrollView::resume(NSObject* sender) {
    // Reverse of pause: children resume before the container's own scheduler and actions.
    if (CCArray* kids = container_->children())
        for (uint32_t i = 0; i < kids->count(); ++i)
            if (auto* pausable = dynamic_cast<RVPausable*>(kids->objectAtIndex(i))) pausable->resume(sender);
    container_->resumeSchedulerAndActions();
}

// ---- node tree and drawing ----

void RVScrollView::addChild(CCNode* child, int z, int tag) {
    // Every child, the container included, is anchored at its lower-left corner with the anchor
    // counted in its position, so positions name lower-left corners.
    child->setIsRelativeAnchorPoint(true);
    child->setAnchorPoint(CGPoint{0, 0});
    if (child == container_)
        CCLayer::addChild(child, z, tag);
    else
        container_->addChild(child, z, tag);
}

// Layout pulls the container back inside its limits without animation.
void RVScrollView::layoutChildren() { relocateContainer(false); }

// Follows the usual node visit but wraps the whole subtree in beforeDraw and afterDraw, so the
// scissor clips the children too.
void RVScrollView::visit() {
    if (!visible()) return;
    layout();
    ccGLPushMatrix();
    CCGridBase* effect = grid() && grid()->active() ? grid() : nullptr;
    if (effect) {
        effect->beforeDraw();
        transformAncestors();
    }
    transform();
    beforeDraw();
    CCArray* kids = children();
    uint32_t i = 0;
    if (kids)
        for (; i < kids->count(); ++i) {
            auto* child = static_cast<CCNode*>(kids->objectAtIndex(i));
            // Children are expected in z order: those with negative z draw before the view's own
            // draw, the rest after it.
            if (child->zOrder() >= 0) break;
            child->visit();
        }
    draw();
    if (kids)
        for (; i < kids->count(); ++i) static_cast<CCNode*>(kids->objectAtIndex(i))->visit();
    afterDraw();
    if (effect) effect->afterDraw(this);
    ccGLPopMatrix();
}

// The rectangle is in frame-buffer pixels of the portrait surface, as the screens expect.
void RVScrollView::beforeDraw() {
    if (!clipsToBounds_) return;
    const CGPoint origin = parent() ? parent()->convertToWorldSpace(position()) : position();
    const float f = __ccContentScaleFactor;
    glEnable(GL_SCISSOR_TEST);
    // E.g. origin (10, 20) with scale factor 2 and a 100×50 view gives the scissor box (20, 40,
    // 200, 100).
    CCDirector::sharedDirector()->setSurfaceScissor(static_cast<GLint>(origin.x * f), static_cast<GLint>(origin.y * f),
                                                   static_cast<GLsizei>(viewSize_.width * f), static_cast<GLsizei>(viewSize_.height * f));
}

void RVScrollView::afterDraw() {
    // Keyed on the same flag as beforeDraw, so the test is disabled only when it was enabled.
    if (clipsToBounds_) glDisable(GL_SCISSOR_TEST);
}

// ---- touch ----

void RVScrollView::registerWithTouchDispatcher() {
    // Priority 0 and no swallowing: the view claims its touches, but other handlers still receive
    // them.
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, false);
}

void RVScrollView::setIsTouchEnabled(bool enabled) {
    CCLayer::setIsTouchEnabled(enabled);
    if (enabled) return;
    // Clears the gesture state so a drag cut off by disabling does not resume with stale touches.
    isDragging_ = false;
    touchMoved_ = false;
    touches_.clear();
}

CGPoint RVScrollView::touchInView(UITouch* touch) {
    // Touch points go from window coordinates to GL, then into the view's space for dragging and
    // into the container's space for pinch distances.
    return convertToNodeSpace(CCDirector::sharedDirector()->convertToGL(touch->locationInView()));
}

CGPoint RVScrollView::touchInContainer(UITouch* touch) {
    return container_->convertToNodeSpace(CCDirector::sharedDirector()->convertToGL(touch->locationInView()));
}

bool RVScrollView::ccTouchBegan(UITouch* touch, UIEvent*) {
    // Returns true for every touch on a visible view, so the dispatcher sends that touch's later
    // events here.
    if (!visible()) return false;
    // A touch already tracked is not added twice.
    if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) touches_.push_back(touch);
    // First finger: a fresh drag with no inertia step and no pinch spread.
    if (touches_.size() == 1) {
        touchPoint_ = touchInView(touch);
        touchMoved_ = false;
        isDragging_ = true;
        scrollDistance_ = CGPoint{0, 0};
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        touchPoint_ = ccpMult(ccpAdd(touchInView(touches_[0]), touchInView(touches_[1])), 0.5f);
        touchLength_ = ccpDistance(touchInContainer(touches_[0]), touchInContainer(touches_[1]));
        isDragging_ = false;
    }
    return true;
}

void RVScrollView::ccTouchMoved(UITouch* touch, UIEvent*) {
    if (!visible()) return;
    // Moves of untracked touches are ignored.
    if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) return;
    if (touches_.size() == 1 && isDragging_) {
        touchMoved_ = true;
        const CGPoint p = touchInView(touch);
        // E.g. in a vertical view a finger going from (100, 300) to (100, 280) gives a move of (0,
        // -20), taking a container at (0, -100) to (0, -120) if that is within the cached insets.
        CGPoint move = ccpSub(p, touchPoint_);
        touchPoint_ = p;
        if (direction_ == kRVScrollViewDirectionHorizontal) move.y = 0;
        if (direction_ == kRVScrollViewDirectionVertical) move.x = 0;
        const CGPoint moved = clampPoint(ccpAdd(container_->position(), move), minInset_, maxInset_);
        // The last move is what inertia keeps applying after release.
        scrollDistance_ = move;
        setContentOffset(moved);
    } else if (touches_.size() == 2 && !isDragging_) {
        touchMoved_ = true;
        // Two fingers that came down on one spot give no ratio to zoom by.
        if (touchLength_ <= 0) return;
        const float length = ccpDistance(touchInContainer(touches_[0]), touchInContainer(touches_[1]));
        // Length is measured in container space, which shrinks as the scale grows, so before
        // clamping this equals the starting scale times current spread over starting spread. From
        // scale 1 with fingers 100 apart, a spread of 150 gives 1.5 however many moves it took.
        setZoomScale(zoomScale() * length / touchLength_);
    }
}

void RVScrollView::ccTouchEnded(UITouch* touch, UIEvent*) {
    if (!visible()) return;
    if (std::find(touches_.begin(), touches_.end(), touch) != touches_.end()) {
        // Inertia starts only when the touch had moved; a tap leaves the container where it is.
        if (touchMoved_) schedule(&RVScrollView::deaccelerateScrolling);
        forgetTouch(touch);
    }
    // With one finger left after a pinch, isDragging_ stays false, so ccTouchMoved ignores that
    // finger until all are lifted.
    if (touches_.empty()) {
        isDragging_ = false;
        touchMoved_ = false;
    }
}

// Unlike ending, cancelling never starts inertia.
void RVScrollView::ccTouchCancelled(UITouch* touch, UIEvent*) {
    if (!visible()) return;
    forgetTouch(touch);
    if (touches_.empty()) {
        isDragging_ = false;
        touchMoved_ = false;
    }
}

void RVScrollView::forgetTouch(UITouch* touch) {
    touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
}

// Decays per frame, not per second, so fixed-step runs replay it exactly.
void RVScrollView::deaccelerateScrolling(float) {
    // A new drag cancels inertia.
    if (isDragging_) {
        unschedule(&RVScrollView::deaccelerateScrolling);
        return;
    }
    container_->setPosition(ccpAdd(container_->position(), scrollDistance_));
    const CGPoint high = bounces_ ? maxInset_ : maxContainerOffset();
    const CGPoint low = bounces_ ? minInset_ : minContainerOffset();
    const CGPoint position = container_->position();
    const CGPoint clamped = clampPoint(position, low, high);
    // The step is adjusted by the amount the clamp moved the container, then decayed.
    scrollDistance_ = ccpMult(ccpSub(scrollDistance_, ccpSub(clamped, position)), kInertiaDecay);
    setContentOffset(clamped);
    const float lengthSq = scrollDistance_.x * scrollDistance_.x + scrollDistance_.y * scrollDistance_.y;
    // Stops once the step's squared length is at most 1 or any axis sits on a limit, then eases
    // back inside with an animated relocate.
    if (lengthSq <= 1 || clamped.x == high.x || clamped.x == low.x || clamped.y == high.y || clamped.y == low.y) {
        unschedule(&RVScrollView::deaccelerateScrolling);
        relocateContainer(true);
    }
}

}  // namespace glimward
