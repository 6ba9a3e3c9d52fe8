/*
 * Shows pages side by side in an inner layer and scrolls them by moving that layer to minus the
 * page width times the page index. One touch is tracked at a time; once it moves far enough it
 * drags the pages. On release slideToPage animates to the chosen page and calls pageSettled, which
 * rereads the page from the position, notifies the delegate and recolours the dots. When looping,
 * page indexes may leave 0..n-1, and only the current page and its two wrapped neighbours are
 * placed and shown.
 */
#include "PlimScrollLayer.h"

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCArray.h"
#include "CCDirector.h"
#include "CCSet.h"
#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "CCTouchHandler.h"
#include "TouchClaim.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <cmath>

using namespace engine;

namespace {

// This tag lets every path stop a running slide before it moves the pages layer.
const int kSlideTag = 2;

double clockSeconds() { return CCDirector::sharedDirector()->getClock()->now(); }

CCPoint worldPointOf(CCTouch* touch) { return CCDirector::sharedDirector()->convertToGL(touch->getLocationInView()); }

// Remainder in 0..n-1, also for negative pages.
int wrap(int page, int n) { return ((page % n) + n) % n; }

}  // namespace

PlimScrollLayer* PlimScrollLayer::create(CCArray* pages, float pageSpacingReduction, bool loops) {
    PlimScrollLayer* layer = new PlimScrollLayer();
    if (!layer->init(pages, pageSpacingReduction, loops)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PlimScrollLayer::~PlimScrollLayer() {
    if (m_pDots) m_pDots->release();
    if (m_pPages) m_pPages->release();
}

bool PlimScrollLayer::init(CCArray* pages, float pageSpacingReduction, bool loops) {
    if (!CCLayer::init()) return false;
    // A null page array fails init. A given array is retained and released in the destructor.
    if (!pages) {
        platform::logLine("PlimScrollLayer: no pages given");
        return false;
    }
    CCDirector* director = CCDirector::sharedDirector();
    const float f = director->getIPadScaleFactor();
    const CCSize win = director->getWinSize();
    m_pPagesLayer = ExtendedLayer::create();
    addChild(m_pPagesLayer);
    setExtraValue(4);
    setTouchEnabled(true);
    m_bTakeTouchOnDrag = true;
    // Distances scale with the iPad factor: at factor 1 a drag starts after 40 points and a page
    // turns after 100.
    m_fDragStartDistance = 40 * f;
    m_fPageTurnDistance = 100 * f;
    m_fEdgeDragLimit = win.width;
    setDotsPosition(CCPoint(getContentSize().width * 0.5f, 60 * f));
    m_unselectedDotColor = ccColor4B{150, 150, 150, 255};
    m_selectedDotColor = ccColor4B{255, 255, 255, 255};
    m_touchRect = CCRect(0, 0, win.width, win.height);
    m_nCurrentPage = 0;
    m_fFlickSpeed = 0.3f;
    m_fMediumSpeed = 0.4f;
    m_fFastSpeed = 0.6f;
    m_fPageSpacingReduction = pageSpacingReduction;
    m_pPages = pages;
    m_pPages->retain();
    m_pDots = CCArray::create();
    m_pDots->retain();
    // One dot sprite per page, all drawn from a single texture in a batch node. Without the image
    // there are no dots, and updateDots places nothing.
    if (CCSpriteBatchNode* batch = CCSpriteBatchNode::create("smallDot.png", 29)) {
        addChild(batch, 5);
        for (unsigned int i = 0; i < m_pPages->count(); ++i) {
            CCSprite* dot = CCSprite::createWithTexture(batch->getTexture());
            batch->addChild(dot);
            m_pDots->addObject(dot);
        }
    } else {
        platform::logLine("PlimScrollLayer: smallDot.png is missing; the pages show no dots");
    }
    updateDots();
    layoutPages();
    m_bLoops = loops;
    // The loop flag is set after layout, so pages first take straight-line places and the looping
    // layout then moves the neighbours.
    if (m_bLoops) arrangeLoopPages();
    return true;
}

void PlimScrollLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    // Uses one below the dispatcher's target priority when it forces one, else -138. Touches are
    // not swallowed, so other handlers still see them until they are claimed.
    const int priority = dispatcher->getForcePrio() ? dispatcher->getTargetPrio() - 1 : -138;
    dispatcher->addTargetedDelegate(this, priority, false);
}

void PlimScrollLayer::setTouchRect(const CCRect& rect) {
    // Negative sizes are clamped to zero.
    m_touchRect = CCRect(rect.origin.x, rect.origin.y, rect.size.width < 0 ? 0 : rect.size.width,
                         rect.size.height < 0 ? 0 : rect.size.height);
}

void PlimScrollLayer::setDotsPosition(const CCPoint& point) {
    m_dotsPosition = point;
    updateDots();
}

// Content width 320 with a reduction of 20 gives a step of 300, so page 2 sits at x 600 and is
// shown by a layer offset of -600.
float PlimScrollLayer::pageWidth() { return getContentSize().width - m_fPageSpacingReduction; }

CCPoint PlimScrollLayer::pagePosition(int page) { return CCPoint(pageWidth() * page, 0); }

CCPoint PlimScrollLayer::pageOffset(int page) { return CCPoint(-pageWidth() * page, 0); }

CCNode* PlimScrollLayer::pageNode(int page) {
    if (page < 0 || page >= pageCount()) return nullptr;
    return static_cast<CCNode*>(m_pPages->objectAtIndex(static_cast<unsigned int>(page)));
}

int PlimScrollLayer::pageCount() { return m_pPages ? static_cast<int>(m_pPages->count()) : 0; }

void PlimScrollLayer::layoutPages() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    for (int i = 0; i < pageCount(); ++i) {
        CCNode* page = pageNode(i);
        // Each page is anchored at the bottom left and sized to the window. A page is added only
        // if it has no parent, so a second call only moves pages.
        page->setAnchorPoint(CCPoint(0, 0));
        page->setContentSize(win);
        page->setPosition(pagePosition(i));
        if (!page->getParent()) m_pPagesLayer->addChild(page);
    }
}

void PlimScrollLayer::updateDots() {
    if (!m_pDots) return;
    const int n = pageCount();
    const int cur = (m_bLoops && n > 0) ? wrap(m_nCurrentPage, n) : m_nCurrentPage;
    const float f = CCDirector::sharedDirector()->getIPadScaleFactor();
    const int dots = static_cast<int>(m_pDots->count());
    for (int i = 0; i < n && i < dots; ++i) {
        CCSprite* dot = static_cast<CCSprite*>(m_pDots->objectAtIndex(static_cast<unsigned int>(i)));
        // Dots are centred on the dots position, 16 points times the factor apart: three dots at
        // factor 1 sit at -16, 0 and +16.
        dot->setPosition(CCPoint(m_dotsPosition.x + 16 * f * (i - (n - 1) * 0.5f), m_dotsPosition.y));
        // When looping, the current index is wrapped first, so page -1 of 3 lights dot 2.
        dot->setColor(i == cur ? ccColor3B{255, 255, 255} : ccColor3B{166, 166, 166});
    }
}

// Shows the current page and its two neighbours at their places around the current scroll.
void PlimScrollLayer::arrangeLoopPages() {
    const int n = pageCount();
    if (n == 0) return;
    // With 3 pages and current page -1: c = 2 is placed at page -1's spot, p = 1 at -2, and q = 0
    // at 0.
    const int c = wrap(m_nCurrentPage, n);
    const int p = wrap(m_nCurrentPage - 1, n);
    const int q = wrap(m_nCurrentPage + 1, n);
    pageNode(p)->setPosition(pagePosition(m_nCurrentPage - 1));
    pageNode(q)->setPosition(pagePosition(m_nCurrentPage + 1));
    // Placed last: with one or two pages it is also a neighbour, and a jump may land anywhere.
    pageNode(c)->setPosition(pagePosition(m_nCurrentPage));
    // Pages other than the current one and its neighbours are hidden, so no page shows at an old
    // place.
    for (int i = 0; i < n; ++i) pageNode(i)->setVisible(false);
    pageNode(c)->setVisible(true);
    pageNode(p)->setVisible(true);
    pageNode(q)->setVisible(true);
}

int PlimScrollLayer::nearestPage() {
    const float pw = pageWidth();
    int k = 0;
    if (pw != 0) {
        // a is the page index under the current scroll. It is rounded to the nearest page, with a
        // tie going to the lower one: 1.6 gives 2, 1.4 gives 1, 1.5 gives 1.
        const float a = -m_pPagesLayer->getPosition().x / pw;
        k = static_cast<int>(std::ceil(a));
        if (k - a >= 0.5f) --k;
    }
    // When looping the index is returned unclamped. Otherwise it is clamped to 0..last, giving 0
    // when there are no pages.
    if (m_bLoops) return k;
    const int last = pageCount() - 1;
    if (k > last) k = last;
    return k < 0 ? 0 : k;
}

void PlimScrollLayer::moveToPage(int page) {
    // An out-of-range page is accepted only when looping.
    if (!m_bLoops && (page < 0 || page >= pageCount())) return;
    m_pPagesLayer->stopActionByTag(kSlideTag);
    m_bIsSliding = false;
    // The jump is immediate. pageSettled then calls the delegate if this differs from the last
    // settled page.
    m_pPagesLayer->setPosition(pageOffset(page));
    m_nCurrentPage = page;
    if (m_bLoops) arrangeLoopPages();
    pageSettled();
}

void PlimScrollLayer::slideToPage(int page) {
    if (!m_bLoops && (page < 0 || page >= pageCount())) return;
    m_bIsSliding = true;
    m_targetPosition = pageOffset(page);
    m_pPagesLayer->stopActionByTag(kSlideTag);
    // The duration comes from the last release's speed: above the fast speed 0.48 s, above the
    // medium speed 0.72 s, otherwise 0.96 s. The speed is reset to 0, so a slide started without a
    // release uses the slowest.
    const float duration = m_fSwipeSpeed > m_fFastSpeed ? 0.48f : (m_fSwipeSpeed > m_fMediumSpeed ? 0.72f : 0.96f);
    m_fSwipeSpeed = 0;
    CCAction* slide =
        CCSequence::createWithTwoActions(CCEaseElasticOut::create(CCMoveTo::create(duration, m_targetPosition), 0.5f),
                                         CCCallFunc::create(this, callfunc_selector(PlimScrollLayer::pageSettled)));
    slide->setTag(kSlideTag);
    m_pPagesLayer->runAction(slide);
    // The current page is set before the slide ends, so a drag or release during the slide
    // measures from the target.
    m_nCurrentPage = page;
    if (m_bLoops) arrangeLoopPages();
}

void PlimScrollLayer::pageSettled() {
    // The delegate hears the target page only when it differs from the last settled one. Both
    // indexes are then reread from the real position, which when looping may lie outside 0..n-1.
    if (m_nPreviousPage != m_nCurrentPage && m_pDelegate) m_pDelegate->scrollLayerPageChanged(this, m_nCurrentPage);
    m_pPagesLayer->stopActionByTag(kSlideTag);
    m_nCurrentPage = m_nPreviousPage = nearestPage();
    updateDots();
}

void PlimScrollLayer::snapToPage(int page) {
    // No animation and no delegate call, and the previous page is recorded before the change.
    if (page < 0 || page >= pageCount()) return;
    m_pPagesLayer->setPosition(pageOffset(page));
    m_nPreviousPage = m_nCurrentPage;
    m_nCurrentPage = page;
}

bool PlimScrollLayer::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    const CCPoint location = worldPointOf(touch);
    // A touch outside the rect, or any touch while another is tracked, is refused so other
    // handlers can take it.
    if (!m_touchRect.containsPoint(location) || m_pTrackedTouch) return false;
    m_pTrackedTouch = touch;
    m_touchStartTime = clockSeconds();
    m_fTouchStartX = location.x;
    // State 0 means not yet dragging; ccTouchMoved sets 1 once the drag starts.
    m_nState = 0;
    return true;
}

void PlimScrollLayer::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    if (touch != m_pTrackedTouch) return;
    const float x = worldPointOf(touch).x;
    if (m_nState != 1) {
        // Below the drag distance the pages do not move, so small moves leave taps to the
        // children.
        if (std::fabs(x - m_fTouchStartX) < m_fDragStartDistance) return;
        m_pPagesLayer->stopActionByTag(kSlideTag);
        m_bIsSliding = false;
        m_nState = 1;
        // The start x is reset so the pages do not jump by the distance already moved.
        m_fTouchStartX = x;
        if (m_bTakeTouchOnDrag) claimTouchFromOthers(this, touch, m_bCancellingOthers);
        if (m_pDelegate) m_pDelegate->scrollLayerDragStarted(this);
    }
    const float pw = pageWidth();
    // e is the current page's layer offset plus the drag: on page 2, with a width of 300, a drag
    // of 50 to the right gives -550.
    const float e = (x - m_fTouchStartX) - m_nCurrentPage * pw;
    const int k = nearestPage();
    // k comes from the layer position before this move, and h is the distance from page k's
    // offset.
    const float h = e - (-k * pw);
    // Pulling past the first or last page is scaled by m_fEdgeDragLimit over the window width,
    // which is 1 as set in init.
    if ((k == 0 && h > 0) || (k == pageCount() - 1 && h < 0)) {
        const float win = CCDirector::sharedDirector()->getWinSize().width;
        m_pPagesLayer->setPosition(CCPoint(-k * pw + h * m_fEdgeDragLimit / win, 0));
    } else {
        m_pPagesLayer->setPosition(CCPoint(e, 0));
    }
}

void PlimScrollLayer::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    if (touch != m_pTrackedTouch) return;
    m_pTrackedTouch = nullptr;
    const float x = worldPointOf(touch).x;
    // d counts from the drag start, or from the touch start if no drag began, while t counts from
    // when the touch began.
    const float d = std::fabs(x - m_fTouchStartX);
    const double t = clockSeconds() - m_touchStartTime;
    // A zero time counts as faster than the fast speed.
    m_fSwipeSpeed = t > 0 ? static_cast<float>(d / t) : m_fFastSpeed + 1;
    int g = m_nCurrentPage;
    // At factor 1 a page turns after 100 points, or after a flick of 25 points or more that is
    // faster than the flick speed.
    if (d >= m_fPageTurnDistance || (m_fSwipeSpeed > m_fFlickSpeed && d >= m_fPageTurnDistance * 0.25f)) {
        g = nearestPage();
        // If the drag did not pass half a page, the nearest page is still the current one, so it
        // steps one page the way of the swipe: moving left goes to the next page. This is bounded
        // at the ends unless looping.
        if (g == m_nCurrentPage) {
            if (x < m_fTouchStartX && (m_bLoops || g < pageCount() - 1))
                ++g;
            else if (x > m_fTouchStartX && (m_bLoops || g > 0))
                --g;
        }
    }
    // Without a turn this slides back to the current page.
    slideToPage(g);
}

void PlimScrollLayer::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    // Cancels are ignored while m_bCancellingOthers, the flag passed to claimTouchFromOthers, is
    // set. Otherwise the pages jump back to the current page with no animation.
    if (m_bCancellingOthers || touch != m_pTrackedTouch) return;
    m_pTrackedTouch = nullptr;
    snapToPage(m_nCurrentPage);
}
