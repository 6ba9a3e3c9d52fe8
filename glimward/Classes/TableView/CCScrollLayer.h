#pragma once
// A row of full-window pages side by side, one shown at a time. A horizontal swipe slides the
// row with the finger; on release it settles on a page with an elastic ease, the next or the
// previous one when the slide was long or fast enough. Draws a row of page dots, can clip to a
// rectangle, can wrap around (looping: the page number then runs past both ends), and can show
// many pages with three reused page nodes (dynamic pages). Once sliding, it takes the touch from
// every other handler, so a swipe that starts on a button never presses it.
//
// Page n sits at x = n x step with step = content width - the width offset; the layer shows it
// at position (-n x step, 0). Page moves run as the action tagged kCCScrollLayerMoveTag.
#include "nodes/CCLayer.h"
#include "base/ccTypes.h"

namespace glimward {

class CCScrollLayer;

// Both optional: the defaults do nothing.
class CCScrollLayerDelegate {
public:
    virtual ~CCScrollLayerDelegate() = default;
    virtual void scrollLayerScrollingStarted(CCScrollLayer* layer) {}
    // A move ended on another page than the last one.
    virtual void scrollLayer(CCScrollLayer* layer, int scrolledToPageNumber) {}
};

// What a page node of dynamic pages must answer: show the set-up entry of its page.
class CCScrollLayerPage {
public:
    virtual ~CCScrollLayerPage() = default;
    virtual void updateSetupDict(NSObject* entry) = 0;
};

constexpr int kCCScrollLayerMoveTag = 2;

class CCScrollLayer : public CCLayer {
public:
    // The page list must not be empty.
    static CCScrollLayer* nodeWithLayers(CCArray* layers, int widthOffset, bool loop);
    bool initWithLayers(CCArray* layers, int widthOffset, bool loop);
    ~CCScrollLayer() override;

    // ---- pages ----
    int getTotalPages() const;
    CCNode* getPage(int page) const;
    int getRelativePageForNum(int page) const;
    CGPoint getRelativePosForPage(int page) const;
    CGPoint positionForPageWithNumber(int page) const;
    // The page shown at the layer's current position; the point is not consulted.
    int pageNumberForPosition(CGPoint position) const;
    void updatePages();
    // False, and nothing moves, outside the pages when not looping.
    bool moveToPage(int page);
    void instantMoveToPage(int page);
    // Jumps without telling the delegate; numbers outside the pages are ignored.
    void selectPage(int page);
    void moveToPageEnded();
    void repositionPagesLooped();
    void addPage(CCNode* page);
    void addPage(CCNode* page, int withNumber);
    void removePage(CCNode* page);
    void removePageWithNumber(int page);
    // Dynamic pages: the entries of every page, shown through three reused page nodes.
    void setPageSetup(CCArray* entries);
    void offsetPageIndicator(CGPoint offset);
    // Where dot i of the row sits, in the parent's coordinates.
    CGPoint pageIndicatorDotPosition(int dot) const;

    // ---- touch ----
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;
    void ccTouchMoved(UITouch* touch, UIEvent* event) override;
    void ccTouchEnded(UITouch* touch, UIEvent* event) override;
    void ccTouchCancelled(UITouch* touch, UIEvent* event) override;
    void claimTouch(UITouch* touch);
    void cancelAndStoleTouch(UITouch* touch, UIEvent* event);

    void visit() override;

    // ---- properties ----
    CCScrollLayerDelegate* delegate() const { return delegate_; }
    void setDelegate(CCScrollLayerDelegate* delegate) { delegate_ = delegate; }
    float minimumTouchLengthToSlide() const { return minimumTouchLengthToSlide_; }
    void setMinimumTouchLengthToSlide(float length) { minimumTouchLengthToSlide_ = length; }
    float minimumTouchLengthToChangePage() const { return minimumTouchLengthToChangePage_; }
    void setMinimumTouchLengthToChangePage(float length) { minimumTouchLengthToChangePage_ = length; }
    float marginOffset() const { return marginOffset_; }
    void setMarginOffset(float margin) { marginOffset_ = margin; }
    bool showPagesIndicator() const { return showPagesIndicator_; }
    void setShowPagesIndicator(bool show) { showPagesIndicator_ = show; }
    CGPoint pagesIndicatorPosition() const { return pagesIndicatorPosition_; }
    void setPagesIndicatorPosition(CGPoint position) { pagesIndicatorPosition_ = position; }
    ccColor4B pagesIndicatorNormalColor() const { return pagesIndicatorNormalColor_; }
    void setPagesIndicatorNormalColor(ccColor4B color) { pagesIndicatorNormalColor_ = color; }
    ccColor4B pagesIndicatorSelectedColor() const { return pagesIndicatorSelectedColor_; }
    void setPagesIndicatorSelectedColor(ccColor4B color) { pagesIndicatorSelectedColor_ = color; }
    float pagesWidthOffset() const { return pagesWidthOffset_; }
    void setPagesWidthOffset(float offset) { pagesWidthOffset_ = offset; }
    bool stealTouches() const { return stealTouches_; }
    void setStealTouches(bool steal) { stealTouches_ = steal; }
    float minTouchSpeed() const { return minTouchSpeed_; }
    void setMinTouchSpeed(float speed) { minTouchSpeed_ = speed; }
    float touchSpeedFast() const { return touchSpeedFast_; }
    void setTouchSpeedFast(float speed) { touchSpeedFast_ = speed; }
    float movePageTimeMod() const { return movePageTimeMod_; }
    void setMovePageTimeMod(float mod) { movePageTimeMod_ = mod; }
    CGRect scrollArea() const { return scrollArea_; }
    void setScrollArea(CGRect area) { scrollArea_ = area; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    CGRect clipRect() const { return clipRect_; }
    void setClipRect(CGRect rect) { clipRect_ = rect; }
    int currentScreen() const { return currentScreen_; }
    CCArray* pages() const { return layers_; }

private:
    float step() const { return contentSize().width - pagesWidthOffset_; }
    void beforeDraw();
    void afterDraw();
    void drawPageIndicator();

    CCArray* layers_ = nullptr;
    int currentScreen_ = 0;
    int prevScreen_ = 0;
    float pagesWidthOffset_ = 0;
    bool loopItems_ = false;
    bool dynamicLoad_ = false;
    CCArray* pageItems_ = nullptr;
    CCScrollLayerDelegate* delegate_ = nullptr;
    float minimumTouchLengthToSlide_ = 30;
    float minimumTouchLengthToChangePage_ = 100;
    float minTouchSpeed_ = 300;
    float touchSpeedFast_ = 1000;
    float movePageTimeMod_ = 1.0f;
    float touchSpeed_ = 0;
    float marginOffset_ = 0;
    bool stealTouches_ = true;
    bool stealingTouchInProgress_ = false;
    CGRect scrollArea_{};
    UITouch* scrollTouch_ = nullptr;
    float startSwipe_ = 0;
    int state_ = 0;
    bool showPagesIndicator_ = true;
    CGPoint pagesIndicatorPosition_{0, 0};
    ccColor4B pagesIndicatorNormalColor_{150, 150, 150, 255};
    ccColor4B pagesIndicatorSelectedColor_{255, 255, 255, 255};
    bool clipsToBounds_ = false;
    CGRect clipRect_{};
};

}  // namespace glimward
