/*
 * Implements the drag-scrolled window. Each drag step moves a container child by the finger's
 * step, horizontally and vertically unless a lock stops one axis; y is clamped to the content
 * limits widened by the bounce margins. On release, a fast gesture starts a glide and a slow one
 * calls relocateContainer. The glide also ends in relocateContainer, which either animates the
 * container back inside its limits and ends in relocateFinished, or reports that it rests.
 * m_bIsTouching and m_bIsMoving are virtual-accessed state that subclasses read. A per-frame
 * update sizes and places the two scroll bars, and visit wraps the children's drawing in a scissor
 * clip.
 */
#include "CCScrollLayerExt.h"

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCClipping.h"
#include "CCDirector.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "ccGLStateCache.h"
#include "platform/Clock.h"

#include <cmath>

using namespace engine;

namespace {

const ccColor4B kScrollBarColor = {50, 50, 50, 180};
const float kScrollBarThickness = 4;

// Times come from the director's clock, matching m_touchStartTime.
double clockSeconds() { return CCDirector::sharedDirector()->getClock()->now(); }

CCLayerColor* makeScrollBar(CCNode* parent) {
    // Each bar starts as a hidden square of the bar thickness that ignores touches.
    // updateScrollBars sets its length and visibility every frame.
    CCLayerColor* bar = CCLayerColor::create(kScrollBarColor, kScrollBarThickness, kScrollBarThickness);
    bar->setTouchEnabled(false);
    bar->setVisible(false);
    parent->addChild(bar);
    return bar;
}

}  // namespace

CCScrollLayerExt::CCScrollLayerExt(const CCRect& viewRect) {
    setTouchEnabled(true);
    setContentSize(viewRect.size);
    setPosition(viewRect.origin);
    // The container starts as wide as the view and zero high, as a fully transparent colour layer.
    // Its bottom-left anchor makes its y the content's bottom edge.
    m_pContainer = CCContentLayer::create(ccColor4B{128, 128, 128, 0}, viewRect.size.width, 0);
    m_pContainer->setAnchorPoint(CCPoint(0, 0));
    addChild(m_pContainer);
    m_pVerticalScrollBar = makeScrollBar(this);
    m_pHorizontalScrollBar = makeScrollBar(this);
    schedule(schedule_selector(CCScrollLayerExt::updateScrollBars));
}

CCScrollLayerExt::~CCScrollLayerExt() = default;

void CCScrollLayerExt::registerWithTouchDispatcher() {
    // Priority -128 without swallowing: the layer sees touches early but still lets them reach
    // other handlers.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -128, false);
}

float CCScrollLayerExt::minContainerY() {
    // Example: a view 300 high, content 800 high and no top padding give -500. A container at y
    // -500 puts the content's top at 300, the view's top.
    return getContentSize().height - m_pContainer->getContentSize().height - m_fTopPadding;
}

void CCScrollLayerExt::setContentOffsetY(float offset) {
    // With the numbers above, offset 0 gives -500, the same as scrollToTop, and offset 100 gives
    // -400, moving the content up by 100.
    m_pContainer->setPosition(CCPoint(m_pContainer->getPosition().x, offset + minContainerY()));
}

void CCScrollLayerExt::scrollToTop() {
    m_pContainer->setPosition(CCPoint(m_pContainer->getPosition().x, minContainerY()));
}

bool CCScrollLayerExt::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    // Returning false declines the touch, so no move or end events for it reach this layer.
    if (m_bIgnoreTouches) return false;
    // The touch and its points are stored before the bounds test, so a touch outside the window
    // still overwrites them even though the layer then declines it.
    m_pTrackedTouch = touch;
    const CCPoint location = CCDirector::sharedDirector()->convertToGL(touch->getLocationInView());
    m_lastTouchPoint = location;
    m_touchStartPoint = location;
    const CCPoint local = convertToNodeSpace(location);
    const CCSize size = getContentSize();
    if (!CCRect(0, 0, size.width, size.height).containsPoint(local)) return false;
    // A gesture that ended inside the limits leaves the flag set; a finger landing on a resting
    // container starts afresh, or rows could never be tapped again after a scroll. A finger that
    // catches a glide or a move back still counts as moving.
    if (m_pContainer->numberOfRunningActions() == 0) setIsMoving(false);
    // A finger that catches a running glide or move back freezes the container where it is.
    m_pContainer->stopAllActions();
    m_touchStartTime = clockSeconds();
    setIsTouching(true);
    return true;
}

void CCScrollLayerExt::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    setIsTouching(true);
    const CCPoint location = CCDirector::sharedDirector()->convertToGL(touch->getLocationInView());
    // Only the touch that began the drag moves the container.
    if (touch != m_pTrackedTouch) return;
    float dx = location.x - m_lastTouchPoint.x;
    float dy = location.y - m_lastTouchPoint.y;
    // With both locks set, only the vertical lock takes effect, since the else branch skips the
    // horizontal one.
    if (m_bLockVertical)
        dy = 0;
    else if (m_bLockHorizontal)
        dx = 0;
    const CCPoint old = m_pContainer->getPosition();
    // Example: minContainerY -500, margins 50 and no bottom padding clamp y to -550..50. x is not
    // clamped.
    const float lowest = minContainerY() - m_fTopBounceMargin;
    const float highest = m_fBottomPadding + m_fBottomBounceMargin;
    float y = old.y + dy;
    y = y < lowest ? lowest : (y > highest ? highest : y);
    m_pContainer->setPosition(CCPoint(old.x + dx, y));
    setIsMoving(true);
    m_lastTouchPoint = location;
    if (m_pDelegate) m_pDelegate->scrollLayerDidScroll(this);
}

void CCScrollLayerExt::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    if (touch == m_pTrackedTouch) {
        const CCPoint location = CCDirector::sharedDirector()->convertToGL(touch->getLocationInView());
        // Speed is measured from the touch start, not the last point, so a drag that returns near
        // where it began counts as slow.
        const float dx = location.x - m_touchStartPoint.x;
        const float dy = location.y - m_touchStartPoint.y;
        const double milliseconds = (clockSeconds() - m_touchStartTime) * 1000.0;
        // A release without movement is never a flick, however short the touch.
        const double speed = (dx == 0 && dy == 0) ? 0.0 : std::sqrt(dx * dx + dy * dy) / milliseconds;
        if (speed >= 0.5)
            runGlide(location);
        else
            relocateContainer();
    }
    // This runs for any touch, tracked or not, so a second finger lifting also clears the touching
    // flag.
    setIsTouching(false);
    m_lastTouchPoint = CCPoint(0, 0);
}

void CCScrollLayerExt::runGlide(const CCPoint& release) {
    m_pContainer->stopAllActions();
    // The glide repeats the whole gesture's displacement once more from where the container is
    // now. A drag of 300 up glides a further 300 up.
    CCPoint glide(release.x - m_touchStartPoint.x, release.y - m_touchStartPoint.y);
    if (m_bLockVertical)
        glide.y = 0;
    else if (m_bLockHorizontal)
        glide.x = 0;
    const float y = m_pContainer->getPosition().y;
    const float highest = m_fBottomPadding + m_fBottomBounceMargin;
    const float lowest = minContainerY() - m_fTopBounceMargin;
    float duration = 0.3f;
    // A glide that would pass a limit is cut off at it and shortened to 0.1 s. Example: y -100,
    // glide +300, highest 50 gives a glide of 150. x is never cut.
    if (y + glide.y > highest) {
        glide.y = highest - y;
        duration = 0.1f;
    } else if (y + glide.y < lowest) {
        glide.y = lowest - y;
        duration = 0.1f;
    }
    if (m_pDelegate) m_pDelegate->scrollLayerWillMove(this);
    // After the eased glide, relocateContainer bounces the container back if it stopped inside a
    // bounce margin.
    m_pContainer->runAction(CCSequence::createWithTwoActions(
        CCEaseOut::create(CCMoveBy::create(duration, glide), 2),
        CCCallFunc::create(this, callfunc_selector(CCScrollLayerExt::relocateContainer))));
    setIsMoving(true);
}

void CCScrollLayerExt::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    relocateContainer();
    m_lastTouchPoint = CCPoint(0, 0);
}

void CCScrollLayerExt::relocateContainer() {
    const CCPoint position = m_pContainer->getPosition();
    float target;
    // Example with no bottom padding and minContainerY -500: y 30 moves to 0 and y -520 moves to
    // -500. If a limit test matches, the return move is animated; otherwise only the rest is
    // reported.
    if (position.y > m_fBottomPadding) {
        target = m_fBottomPadding;
    } else if (position.y < minContainerY()) {
        target = minContainerY();
    } else {
        // A container already inside its limits keeps any running action and its moving flag; only
        // the delegate hears that it stopped.
        if (m_pDelegate) m_pDelegate->scrollLayerDidStop(this);
        return;
    }
    m_pContainer->stopAllActions();
    if (m_pDelegate) m_pDelegate->scrollLayerWillMove(this);
    m_pContainer->runAction(CCSequence::createWithTwoActions(
        CCEaseInOut::create(CCMoveTo::create(0.3f, CCPoint(position.x, target)), 2),
        CCCallFunc::create(this, callfunc_selector(CCScrollLayerExt::relocateFinished))));
}

void CCScrollLayerExt::relocateFinished() {
    // This is the only place in this file that clears the moving flag after an animated return.
    m_pContainer->stopAllActions();
    setIsMoving(false);
    if (m_pDelegate) m_pDelegate->scrollLayerDidBounce(this);
}

void CCScrollLayerExt::updateScrollBars(float dt) {
    const CCSize view = getContentSize();
    const CCSize content = m_pContainer->getContentSize();
    m_pHorizontalScrollBar->setVisible(m_bShowsHorizontalScrollBar);
    m_pVerticalScrollBar->setVisible(m_bShowsVerticalScrollBar);
    if (m_bShowsVerticalScrollBar && content.height > 0) {
        // The bar is as long as the view's share of the content: a view 300 high over content 600
        // high gives 150.
        const float length = view.height * view.height / content.height;
        m_pVerticalScrollBar->setContentSize(CCSize(kScrollBarThickness, length));
        // The bar travels as the content does: at the top when the top of the content shows.
        const float travel = view.height - length;
        const float range = content.height - view.height;
        // Progress is 0 when the container is at minContainerY, with the top shown. Example: view
        // 300, content 800 and container at -250 give progress 0.5, bar length 112.5, travel 187.5
        // and bar y 93.75. Inside a bounce margin progress leaves 0..1, and the bar runs past its
        // track.
        const float progress = range > 0 ? (m_pContainer->getPosition().y - minContainerY()) / range : 0;
        m_pVerticalScrollBar->setPosition(CCPoint(view.width - kScrollBarThickness, travel * (1 - progress)));
    }
    if (m_bShowsHorizontalScrollBar && content.width > 0) {
        const float length = view.width * view.width / content.width;
        m_pHorizontalScrollBar->setContentSize(CCSize(length, kScrollBarThickness));
        const float travel = view.width - length;
        const float range = content.width - view.width;
        // A container at x 0 puts the bar at the left; more negative x moves the bar right.
        const float progress = range > 0 ? -m_pContainer->getPosition().x / range : 0;
        m_pHorizontalScrollBar->setPosition(CCPoint(travel * progress, 0));
    }
}

void CCScrollLayerExt::visit() {
    const bool clips = getClipsToBounds();
    if (clips) {
        const CCSize size = getContentSize();
        const CCPoint anchor = getAnchorPoint();
        // The origin is offset by the anchor and the size is scaled, but beginClipping uses only
        // the size.
        beginClipping(CCRect(-size.width * anchor.x, -size.height * anchor.y, size.width * getScaleX(),
                             size.height * getScaleY()));
    }
    CCNode::visit();
    if (clips) endClipping();
    ccEndClip();
}

void CCScrollLayerExt::beginClipping(const CCRect& rect) {
    if (!isVisible()) return;
    // The clip starts at the layer's own position; the size is in design points.
    const float k = CCDirector::sharedDirector()->getScreenScaleFactor();
    // Without a parent, the layer's own position is taken as its world position.
    const CCPoint world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    ccBeginClip(CCRect(world.x, world.y, k * rect.size.width, k * rect.size.height));
}

void CCScrollLayerExt::endClipping() { ccEndClip(); }
