#pragma once
// A row of full-screen pages shown one at a time: the player swipes sideways between them and a
// row of dots marks the current page. A long swipe, or a quick short one, turns the page; the
// pages then slide into place with an elastic ease. Looping pages wrap around without end.
#include "CCLayer.h"
#include "CCProtocols.h"
#include "ExtendedLayer.h"

namespace engine {
class CCArray;
}

class PlimScrollLayer;

class PlimScrollLayerDelegate {
public:
    virtual ~PlimScrollLayerDelegate() = default;
    virtual void scrollLayerDragStarted(PlimScrollLayer* layer) {}
    virtual void scrollLayerPageChanged(PlimScrollLayer* layer, int page) {}
};

class PlimScrollLayer : public engine::CCLayer {
public:
    // Pages stand (layer width - pageSpacingReduction) apart.
    static PlimScrollLayer* create(engine::CCArray* pages, float pageSpacingReduction, bool loops);
    ~PlimScrollLayer() override;
    using engine::CCLayer::init;
    virtual bool init(engine::CCArray* pages, float pageSpacingReduction, bool loops);

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Targeted at -138 (or just before the dispatcher's forced priority), not swallowing.
    void registerWithTouchDispatcher() override;

    virtual ExtendedLayer* getPagesLayer() { return m_pPagesLayer; }
    virtual engine::CCRect getTouchRect() { return m_touchRect; }
    virtual void setTouchRect(const engine::CCRect& rect);
    virtual float getFlickSpeed() { return m_fFlickSpeed; }
    virtual void setFlickSpeed(float speed) { m_fFlickSpeed = speed; }
    virtual float getFastSpeed() { return m_fFastSpeed; }
    virtual void setFastSpeed(float speed) { m_fFastSpeed = speed; }
    virtual float getMediumSpeed() { return m_fMediumSpeed; }
    virtual void setMediumSpeed(float speed) { m_fMediumSpeed = speed; }
    virtual PlimScrollLayerDelegate* getDelegate() { return m_pDelegate; }
    virtual void setDelegate(PlimScrollLayerDelegate* delegate) { m_pDelegate = delegate; }
    virtual bool getIsSliding() { return m_bIsSliding; }
    virtual float getDragStartDistance() { return m_fDragStartDistance; }
    virtual void setDragStartDistance(float distance) { m_fDragStartDistance = distance; }
    virtual float getPageTurnDistance() { return m_fPageTurnDistance; }
    virtual void setPageTurnDistance(float distance) { m_fPageTurnDistance = distance; }
    virtual float getEdgeDragLimit() { return m_fEdgeDragLimit; }
    virtual void setEdgeDragLimit(float limit) { m_fEdgeDragLimit = limit; }
    virtual bool getTakeTouchOnDrag() { return m_bTakeTouchOnDrag; }
    virtual void setTakeTouchOnDrag(bool take) { m_bTakeTouchOnDrag = take; }
    virtual engine::ccColor4B getSelectedDotColor() { return m_selectedDotColor; }
    virtual void setSelectedDotColor(engine::ccColor4B color) { m_selectedDotColor = color; }
    virtual engine::ccColor4B getUnselectedDotColor() { return m_unselectedDotColor; }
    virtual void setUnselectedDotColor(engine::ccColor4B color) { m_unselectedDotColor = color; }
    virtual int getCurrentPage() { return m_nCurrentPage; }
    virtual float getPageSpacingReduction() { return m_fPageSpacingReduction; }
    virtual void setPageSpacingReduction(float reduction) { m_fPageSpacingReduction = reduction; }

    void setDotsPosition(const engine::CCPoint& point);
    engine::CCArray* getDots() { return m_pDots; }
    // Shows the page at once.
    void moveToPage(int page);
    // Slides to the page with an elastic ease.
    void slideToPage(int page);
    void snapToPage(int page);
    void pageSettled();
    // The page whose place is nearest the current scroll (halves round down); clamped unless looping.
    int nearestPage();
    engine::CCPoint pagePosition(int page);
    engine::CCPoint pageOffset(int page);
    engine::CCNode* pageNode(int page);
    int pageCount();
    void updateDots();
    void layoutPages();
    void arrangeLoopPages();

private:
    float pageWidth();

    engine::CCArray* m_pDots = nullptr;
    int m_nPreviousPage = 0;
    float m_fTouchStartX = 0;
    float m_fSwipeSpeed = 0;
    bool m_bLoops = false;
    int m_nState = 0;
    bool m_bCancellingOthers = false;
    engine::CCTouch* m_pTrackedTouch = nullptr;
    engine::CCArray* m_pPages = nullptr;
    double m_touchStartTime = 0;
    engine::CCPoint m_targetPosition;
    ExtendedLayer* m_pPagesLayer = nullptr;
    engine::CCRect m_touchRect;
    float m_fFlickSpeed = 0.3f;
    float m_fFastSpeed = 0.6f;
    float m_fMediumSpeed = 0.4f;
    PlimScrollLayerDelegate* m_pDelegate = nullptr;
    bool m_bIsSliding = false;
    float m_fDragStartDistance = 40;
    float m_fPageTurnDistance = 100;
    float m_fEdgeDragLimit = 0;
    bool m_bTakeTouchOnDrag = true;
    engine::CCPoint m_dotsPosition;
    engine::ccColor4B m_selectedDotColor = {255, 255, 255, 255};
    engine::ccColor4B m_unselectedDotColor = {150, 150, 150, 255};
    int m_nCurrentPage = 0;
    float m_fPageSpacingReduction = 0;
};
