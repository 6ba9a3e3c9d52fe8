#pragma once
// A layer that shows a window (its own rectangle) onto a taller container the player drags up
// and down: the container follows the finger up to a bounce margin past its ends, glides on after
// a fast flick and moves back inside its limits when released. Drawing is clipped to the window.
#include "CCContentLayer.h"
#include "CCLayer.h"
#include "CCLayerColor.h"

class CCScrollLayerExt;

// Hears the scroll layer's movements.
class CCScrollLayerExtDelegate {
public:
    virtual ~CCScrollLayerExtDelegate() = default;
    // A glide or a move back inside the limits is about to start.
    virtual void scrollLayerWillMove(CCScrollLayerExt* layer) {}
    // The move back inside the limits has ended.
    virtual void scrollLayerDidBounce(CCScrollLayerExt* layer) {}
    // The container followed one drag step.
    virtual void scrollLayerDidScroll(CCScrollLayerExt* layer) {}
    // After a gesture the container rests inside its limits.
    virtual void scrollLayerDidStop(CCScrollLayerExt* layer) {}
};

class CCScrollLayerExt : public engine::CCLayer {
public:
    ~CCScrollLayerExt() override;

    void visit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Targeted at -128, not swallowing.
    void registerWithTouchDispatcher() override;

    // Subclasses may answer these from their own fields; the layer calls them virtually.
    virtual bool getIsTouching() { return m_bIsTouching; }
    virtual void setIsTouching(bool touching) { m_bIsTouching = touching; }
    virtual bool getIsMoving() { return m_bIsMoving; }
    virtual void setIsMoving(bool moving) { m_bIsMoving = moving; }
    virtual engine::CCLayerColor* getVerticalScrollBar() { return m_pVerticalScrollBar; }
    virtual void setVerticalScrollBar(engine::CCLayerColor* bar) { m_pVerticalScrollBar = bar; }
    virtual engine::CCLayerColor* getHorizontalScrollBar() { return m_pHorizontalScrollBar; }
    virtual void setHorizontalScrollBar(engine::CCLayerColor* bar) { m_pHorizontalScrollBar = bar; }
    virtual CCScrollLayerExtDelegate* getDelegate() { return m_pDelegate; }
    virtual void setDelegate(CCScrollLayerExtDelegate* delegate) { m_pDelegate = delegate; }
    virtual CCContentLayer* getContainer() { return m_pContainer; }
    virtual void setContainer(CCContentLayer* container) { m_pContainer = container; }
    virtual bool getClipsToBounds() { return m_bClipsToBounds; }
    virtual void setClipsToBounds(bool clips) { m_bClipsToBounds = clips; }
    virtual bool getShowsHorizontalScrollBar() { return m_bShowsHorizontalScrollBar; }
    virtual void setShowsHorizontalScrollBar(bool shows) { m_bShowsHorizontalScrollBar = shows; }
    virtual bool getShowsVerticalScrollBar() { return m_bShowsVerticalScrollBar; }
    virtual void setShowsVerticalScrollBar(bool shows) { m_bShowsVerticalScrollBar = shows; }
    virtual bool getLockHorizontal() { return m_bLockHorizontal; }
    virtual void setLockHorizontal(bool lock) { m_bLockHorizontal = lock; }
    virtual bool getLockVertical() { return m_bLockVertical; }
    virtual void setLockVertical(bool lock) { m_bLockVertical = lock; }
    virtual bool getIgnoreTouches() { return m_bIgnoreTouches; }
    virtual void setIgnoreTouches(bool ignore) { m_bIgnoreTouches = ignore; }
    virtual float getTopPadding() { return m_fTopPadding; }
    virtual void setTopPadding(float padding) { m_fTopPadding = padding; }
    virtual float getBottomPadding() { return m_fBottomPadding; }
    virtual void setBottomPadding(float padding) { m_fBottomPadding = padding; }
    virtual float getTopBounceMargin() { return m_fTopBounceMargin; }
    virtual void setTopBounceMargin(float margin) { m_fTopBounceMargin = margin; }
    virtual float getBottomBounceMargin() { return m_fBottomBounceMargin; }
    virtual void setBottomBounceMargin(float margin) { m_fBottomBounceMargin = margin; }
    // Scissor box for the rectangle at the layer's world position; nothing while hidden.
    virtual void beginClipping(const engine::CCRect& rect);
    virtual void endClipping();

    // Lowest container y: the content's top edge then sits topPadding below the layer's top.
    float minContainerY();
    // 0 shows the top of the content; a positive offset scrolls further down.
    void setContentOffsetY(float offset);
    void scrollToTop();
    // Moves the container back inside its limits (animated), or reports that it rests.
    void relocateContainer();
    void relocateFinished();
    void updateScrollBars(float dt);

protected:
    // For subclasses only: the window is viewRect, placed at its origin.
    explicit CCScrollLayerExt(const engine::CCRect& viewRect);

    engine::CCTouch* m_pTrackedTouch = nullptr;
    engine::CCPoint m_lastTouchPoint;
    engine::CCPoint m_touchStartPoint;
    // Director clock seconds, so scripted runs with a fixed step repeat exactly.
    double m_touchStartTime = 0;
    bool m_bIsTouching = false;
    bool m_bIsMoving = false;
    engine::CCLayerColor* m_pVerticalScrollBar = nullptr;
    engine::CCLayerColor* m_pHorizontalScrollBar = nullptr;
    CCScrollLayerExtDelegate* m_pDelegate = nullptr;
    CCContentLayer* m_pContainer = nullptr;
    bool m_bClipsToBounds = true;
    bool m_bShowsHorizontalScrollBar = false;
    bool m_bShowsVerticalScrollBar = false;
    bool m_bLockHorizontal = false;
    bool m_bLockVertical = false;
    bool m_bIgnoreTouches = false;
    float m_fTopPadding = 0;
    float m_fBottomPadding = 0;
    float m_fTopBounceMargin = 50;
    float m_fBottomBounceMargin = 50;

private:
    void runGlide(const engine::CCPoint& release);
};
