/*
 * Lays the page nodes out along x at one step apart and shows page n by moving the whole layer to
 * -n x step. A followed touch first drags the layer, with resistance past the end pages, and its
 * release picks a page from slide length and speed. moveToPage then runs an eased move that ends
 * in moveToPageEnded, which tells the delegate. With looping or dynamic pages, the nodes next to
 * the current page are moved, and given entries, each time the current page changes. visit clips
 * the children to a rectangle and draws the page dots over them.
 */
#include "CCScrollLayer.h"

#include <GLES/gl.h>

#include <cmath>

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "director/CCDirector.h"
#include "draw/CCDrawingPrimitives.h"
#include "platform/CCTouchDispatcher.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {

// Touches are registered ahead of this priority and without swallowing, so other handlers still
// get them until a slide takes them.
constexpr int kScrollLayerPriority = -129;
// The shorter time is used when the release speed exceeds touchSpeedFast_. Both times are scaled
// by movePageTimeMod_.
constexpr float kPageMoveSeconds = 0.6f;
constexpr float kFastPageMoveSeconds = 0.4f;
constexpr float kDotSpacing = 16;
constexpr float kDotSize = 6;

enum ScrollState : int { kStateIdle = 0, kStateSliding = 1 };

// When the followed touch began; one value for every paged layer.
double gTouchStartTime = 0;

CGSize windowSize() { return CCDirector::sharedDirector()->winSize(); }

CGPoint touchInWindow(UITouch* touch) { return CCDirector::sharedDirector()->convertToGL(touch->locationInView()); }

// A positive number modulo the count, a negative one raised by it until it is not negative.
int wrapPage(int page, int count) {
    // A count of zero or less gives 0, so there is no modulo by zero. Examples: wrapPage(7, 5) is
    // 2 and wrapPage(-1, 5) is 4.
    if (count <= 0) return 0;
    if (page > 0) return page % count;
    while (page < 0) page += count;
    return page;
}

}  // namespace

CCScrollLayer* CCScrollLayer::nodeWithLayers(CCArray* layers, int widthOffset, bool loop) {
    auto* layer = new CCScrollLayer();
    return ccAutoreleased(layer, layer->initWithLayers(layers, widthOffset, loop));
}

bool CCScrollLayer::initWithLayers(CCArray* layers, int widthOffset, bool loop) {
    NSAssert(layers && layers->count() > 0,
             "CCScrollLayer#initWithLayers:widthOffset: you must provide at least one layer!");
    if (!CCLayer::init()) return false;
    setIsTouchEnabled(true);
    layers_ = layers->copy();
    pagesWidthOffset_ = static_cast<float>(widthOffset);
    loopItems_ = loop;
    const CGSize window = windowSize();
    marginOffset_ = window.width;
    scrollArea_ = CGRectMake(0, 0, window.width, window.height);
    // The dots start centred horizontally, one eighth of the height up, rounded up: a height of
    // 480 gives y = 60.
    pagesIndicatorPosition_ = CGPoint{contentSize().width / 2, std::ceil(contentSize().height / 8)};
    // Pages must be children before looping moves the last page to -step, left of page 0.
    updatePages();
    if (loopItems_) repositionPagesLooped();
    return true;
}

CCScrollLayer::~CCScrollLayer() {
    delegate_ = nullptr;
    if (pageItems_) pageItems_->release();
    if (layers_) layers_->release();
}

// ---- pages ----

int CCScrollLayer::getTotalPages() const {
    // With dynamic pages the count is that of the entries, not of the few reused nodes.
    return static_cast<int>(dynamicLoad_ && pageItems_ ? pageItems_->count() : layers_->count());
}

CCNode* CCScrollLayer::getPage(int page) const {
    const int count = static_cast<int>(layers_->count());
    // With dynamic pages, any page number maps onto a node: with three nodes, page 4 is node 1 and
    // page -1 is node 2.
    if (dynamicLoad_) page = wrapPage(page, count);
    if (page < 0 || page >= count) return nullptr;
    return static_cast<CCNode*>(layers_->objectAtIndex(static_cast<uint32_t>(page)));
}

int CCScrollLayer::getRelativePageForNum(int page) const { return wrapPage(page, getTotalPages()); }

CGPoint CCScrollLayer::getRelativePosForPage(int page) const { return CGPoint{page * step(), 0}; }

CGPoint CCScrollLayer::positionForPageWithNumber(int page) const { return CGPoint{-page * step(), 0}; }

int CCScrollLayer::pageNumberForPosition(CGPoint) const {
    // Rounds to the nearest page, halves going down. With step 320, x = -500 gives f = 1.56, ceil
    // 2, and page 2. x = -400 gives f = 1.25, ceil 2, less 1, so page 1. x = -480 gives f = 1.5
    // and page 1.
    const float f = -position().x / step();
    int n = static_cast<int>(std::ceil(f));
    if (n - f >= 0.5f) n -= 1;
    if (!loopItems_) n = std::max(0, std::min(n, getTotalPages() - 1));
    return n;
}

void CCScrollLayer::updatePages() {
    const CGSize window = windowSize();
    for (uint32_t i = 0; i < layers_->count(); ++i) {
        auto* page = static_cast<CCNode*>(layers_->objectAtIndex(i));
        page->setAnchorPoint(CGPoint{0, 0});
        page->setContentSize(window);
        page->setPosition(CGPoint{step() * i, 0});
        if (!page->parent()) addChild(page);
    }
}

bool CCScrollLayer::moveToPage(int page) {
    if (!loopItems_ && (page < 0 || page >= getTotalPages())) return false;
    stopActionByTag(kCCScrollLayerMoveTag);
    // touchSpeed_ comes from the last release: a speed of 1200 against the default fast speed of
    // 1000 gives 0.4 s.
    const float seconds = movePageTimeMod_ * (touchSpeed_ > touchSpeedFast_ ? kFastPageMoveSeconds : kPageMoveSeconds);
    CCActionInterval* slide = CCMoveTo::actionWithDuration(seconds, positionForPageWithNumber(page));
    CCFiniteTimeAction* eased = CCEaseElasticOut::actionWithAction(slide, 1.0f);
    CCFiniteTimeAction* done = CCCallFunc::actionWithTarget(this, &CCScrollLayer::moveToPageEnded);
    CCAction* move = CCSequence::actionOne(eased, done);
    move->setTag(kCCScrollLayerMoveTag);
    runAction(move);
    // The target is recorded at once, before the move ends, so touches and repositioning during
    // the slide already use it.
    currentScreen_ = page;
    if (loopItems_) repositionPagesLooped();
    return true;
}

void CCScrollLayer::moveToPageEnded() {
    // The delegate hears only of a page other than the last reported one. Both numbers are then
    // taken from where the layer actually came to rest.
    if (currentScreen_ != prevScreen_ && delegate_) delegate_->scrollLayer(this, currentScreen_);
    prevScreen_ = currentScreen_ = pageNumberForPosition(position());
}

void CCScrollLayer::instantMoveToPage(int page) {
    stopActionByTag(kCCScrollLayerMoveTag);
    setPosition(positionForPageWithNumber(page));
    currentScreen_ = page;
    if (loopItems_) repositionPagesLooped();
    // Unlike selectPage, this tells the delegate at once.
    moveToPageEnded();
}

void CCScrollLayer::selectPage(int page) {
    if (page < 0 || page >= getTotalPages()) return;
    setPosition(positionForPageWithNumber(page));
    prevScreen_ = currentScreen_;
    currentScreen_ = page;
}

void CCScrollLayer::repositionPagesLooped() {
    const int c = currentScreen_;
    const int total = getTotalPages();
    // Example for the static case: with 4 pages and current page 0, page 3 goes to -step and page
    // 1 to +step, so the row wraps around. The current page itself is not moved.
    const int r = wrapPage(c, total), rp = wrapPage(c - 1, total), rn = wrapPage(c + 1, total);
    if (!dynamicLoad_) {
        if (CCNode* previous = getPage(rp)) previous->setPosition(CGPoint{step() * (c - 1), 0});
        if (CCNode* next = getPage(rn)) next->setPosition(CGPoint{step() * (c + 1), 0});
        return;
    }
    // Dynamic case example: with 3 nodes, 10 entries and current page 4, nodes 1, 0 and 2 are
    // placed at pages 4, 3 and 5 and shown entries 4, 3 and 5.
    const int pages[3] = {c, c - 1, c + 1};
    const int entries[3] = {r, rp, rn};
    for (int k = 0; k < 3; ++k) {
        CCNode* node = getPage(pages[k]);
        if (!node) continue;
        node->setPosition(CGPoint{step() * pages[k], 0});
        if (auto* dynamicPage = dynamic_cast<CCScrollLayerPage*>(node))
            dynamicPage->updateSetupDict(pageItems_->objectAtIndex(static_cast<uint32_t>(entries[k])));
    }
}

void CCScrollLayer::addPage(CCNode* page) { addPage(page, static_cast<int>(layers_->count())); }

void CCScrollLayer::addPage(CCNode* page, int withNumber) {
    // The position is clamped into 0 to count. After the re-layout, the layer eases back to its
    // current page.
    const int index = std::max(0, std::min(withNumber, static_cast<int>(layers_->count())));
    layers_->insertObject(page, static_cast<uint32_t>(index));
    updatePages();
    moveToPage(currentScreen_);
}

void CCScrollLayer::removePage(CCNode* page) {
    layers_->removeObject(page);
    removeChild(page, true);
    updatePages();
    prevScreen_ = currentScreen_;
    // The current page is clamped to the last one left: removing a page while page 4 of 5 is
    // current makes page 3 current.
    currentScreen_ = std::min(currentScreen_, static_cast<int>(layers_->count()) - 1);
    moveToPage(currentScreen_);
}

void CCScrollLayer::removePageWithNumber(int page) {
    if (page >= 0 && page < static_cast<int>(layers_->count()))
        removePage(static_cast<CCNode*>(layers_->objectAtIndex(static_cast<uint32_t>(page))));
}

void CCScrollLayer::setPageSetup(CCArray* entries) {
    NSAssert(entries && entries->count() >= 2 && layers_->count() >= 2,
             "CCScrollLayer: dynamic pages need at least two entries and two page nodes");
    // The new array is retained before the old one is released, so passing the same array again
    // does not free it.
    entries->retain();
    if (pageItems_) pageItems_->release();
    pageItems_ = entries;
    dynamicLoad_ = true;
    const uint32_t lastNode = layers_->count() - 1, lastEntry = entries->count() - 1;
    // The last node shows the last entry to the left, node 0 shows entry 0 at the origin, and node
    // 1 shows entry 1 to the right.
    const struct { uint32_t node; float x; uint32_t entry; } places[3] = {
        {lastNode, -step(), lastEntry}, {0, 0, 0}, {1, step(), 1}};
    for (const auto& place : places) {
        auto* node = static_cast<CCNode*>(layers_->objectAtIndex(place.node));
        node->setPosition(CGPoint{place.x, 0});
        if (auto* dynamicPage = dynamic_cast<CCScrollLayerPage*>(node))
            dynamicPage->updateSetupDict(entries->objectAtIndex(place.entry));
    }
    // With only two entries, dynamic pages and looping are turned off and surplus nodes are
    // removed. Each surplus node is retained across its removal from the array until removeChild
    // has run.
    if (entries->count() >= 3) return;
    dynamicLoad_ = false;
    loopItems_ = false;
    while (layers_->count() > entries->count()) {
        auto* surplus = static_cast<CCNode*>(layers_->lastObject());
        surplus->retain();
        layers_->removeLastObject();
        removeChild(surplus, true);
        surplus->release();
    }
}

void CCScrollLayer::offsetPageIndicator(CGPoint offset) {
    // With a window height of 480, the middle term is zero, so the dots sit at their default
    // height moved by the offset.
    pagesIndicatorPosition_ = CGPoint{offset.x + contentSize().width / 2,
                                      offset.y + windowSize().height / 2 - 240 + std::ceil(contentSize().height / 8)};
}

CGPoint CCScrollLayer::pageIndicatorDotPosition(int dot) const {
    // The dots are centred on the indicator position: with 5 pages, dot 0 is 32 points left of it
    // and dot 4 is 32 points right.
    const float middle = (getTotalPages() - 1) / 2.0f;
    return CGPoint{pagesIndicatorPosition_.x + (dot - middle) * kDotSpacing, pagesIndicatorPosition_.y};
}

// ---- touch ----

void CCScrollLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = CCTouchDispatcher::sharedDispatcher();
    dispatcher->addTargetedDelegate(this, dispatcher->priorityAheadOfTarget(kScrollLayerPriority), false);
}

bool CCScrollLayer::ccTouchBegan(UITouch* touch, UIEvent* event) {
    const CGPoint p = touchInWindow(touch);
    // Only one touch is followed at a time, and only one starting inside scrollArea_, in window
    // coordinates.
    if (!CGRectContainsPoint(scrollArea_, p) || scrollTouch_) return false;
    scrollTouch_ = touch;
    // Without an event, the start time is 0.
    gTouchStartTime = event ? event->timestamp : 0;
    startSwipe_ = p.x;
    state_ = kStateIdle;
    return true;
}

void CCScrollLayer::ccTouchMoved(UITouch* touch, UIEvent* event) {
    if (touch != scrollTouch_) return;
    const float x = touchInWindow(touch).x;
    const bool moving = getActionByTag(kCCScrollLayerMoveTag) != nullptr;
    // Sliding starts either at once, when a page move is already running (the finger catches the
    // moving layer), or after minimumTouchLengthToSlide_ of travel. startSwipe_ is reset so the
    // layer does not jump by that distance.
    if (moving || (state_ == kStateIdle && std::fabs(x - startSwipe_) >= minimumTouchLengthToSlide_)) {
        stopActionByTag(kCCScrollLayerMoveTag);
        state_ = kStateSliding;
        startSwipe_ = x;
        if (stealTouches_) cancelAndStoleTouch(touch, event);
        if (delegate_) delegate_->scrollLayerScrollingStarted(this);
    }
    if (state_ != kStateSliding) return;
    // The layer follows the finger from the current page's position.
    const float desired = -currentScreen_ * step() + (x - startSwipe_);
    const int page = pageNumberForPosition(position());
    float over = desired + page * step();
    // Only dragging past the first or last page is damped, by marginOffset_ over the window width.
    // With a width of 320 and a margin of 160, a 40-point overshoot shows as 20. A margin equal to
    // the width, the default, does not damp. A margin of 0 stops at the end page.
    if ((page == 0 && over > 0) || (page == getTotalPages() - 1 && over < 0))
        over -= over * marginOffset_ / windowSize().width;
    else
        over = 0;
    setPosition(CGPoint{desired - over, 0});
}

void CCScrollLayer::ccTouchEnded(UITouch* touch, UIEvent* event) {
    if (touch != scrollTouch_) return;
    scrollTouch_ = nullptr;
    const float d = touchInWindow(touch).x - startSwipe_;
    const double elapsed = (event ? event->timestamp : 0) - gTouchStartTime;
    // A release with no time since the touch began has no speed: the slide length decides.
    touchSpeed_ = elapsed > 0 ? static_cast<float>(std::fabs(d) / elapsed) : 0;
    // A release that is both short and slow springs back. For example, a slide of -60 in 0.1 s
    // gives a speed of 600, which passes the default minimum of 300 and changes page.
    if (std::fabs(d) < minimumTouchLengthToChangePage_ && !(touchSpeed_ > minTouchSpeed_)) {
        moveToPage(currentScreen_);
        return;
    }
    int page = pageNumberForPosition(position());
    // When the nearest page is still the current one, the page steps one in the drag direction:
    // dragging left leads to the next page.
    if (page == currentScreen_) {
        if (d < 0 && (loopItems_ || page < getTotalPages() - 1))
            ++page;
        else if (d > 0 && (loopItems_ || page > 0))
            --page;
    }
    moveToPage(page);
}

void CCScrollLayer::ccTouchCancelled(UITouch* touch, UIEvent*) {
    // The cancellation this layer sends itself while stealing a touch must not end its own slide.
    if (stealingTouchInProgress_ || touch != scrollTouch_) return;
    scrollTouch_ = nullptr;
    // Any other cancellation jumps back to the current page without animation.
    selectPage(currentScreen_);
}

void CCScrollLayer::cancelAndStoleTouch(UITouch* touch, UIEvent* event) {
    // The flag is set around the broadcast so that this layer's own ccTouchCancelled ignores it.
    // The touch is claimed only after everyone else has dropped it.
    stealingTouchInProgress_ = true;
    CCTouchDispatcher::sharedDispatcher()->touchesCancelled(NSSet{touch}, event);
    stealingTouchInProgress_ = false;
    claimTouch(touch);
}

void CCScrollLayer::claimTouch(UITouch* touch) { CCTouchDispatcher::sharedDispatcher()->claimTouch(this, touch); }

// ---- drawing ----

void CCScrollLayer::visit() {
    // The scissor covers only the children, so the dots drawn afterwards are never clipped.
    beforeDraw();
    CCLayer::visit();
    afterDraw();
    if (showPagesIndicator_) drawPageIndicator();
}

void CCScrollLayer::beforeDraw() {
    if (!clipsToBounds_) return;
    // The clip rectangle is in points and the scissor in pixels: at a scale of 2, a width of 320
    // becomes 640.
    const float f = __ccContentScaleFactor;
    glEnable(GL_SCISSOR_TEST);
    CCDirector::sharedDirector()->setSurfaceScissor(static_cast<GLint>(clipRect_.origin.x * f), static_cast<GLint>(clipRect_.origin.y * f),
                                                   static_cast<GLsizei>(clipRect_.size.width * f), static_cast<GLsizei>(clipRect_.size.height * f));
}

void CCScrollLayer::afterDraw() {
    if (clipsToBounds_) glDisable(GL_SCISSOR_TEST);
}

void CCScrollLayer::drawPageIndicator() {
    const int total = getTotalPages();
    if (total <= 0) return;
    glEnable(GL_POINT_SMOOTH);
    // The blend state is saved here and restored at the end, so the smoothed, alpha-blended dots
    // leave the caller's blending as it was.
    const GLboolean blendWasOn = glIsEnabled(GL_BLEND);
    GLint blendSource = GL_ONE, blendDestination = GL_ZERO;
    glGetIntegerv(GL_BLEND_SRC, &blendSource);
    glGetIntegerv(GL_BLEND_DST, &blendDestination);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPointSize(kDotSize * __ccContentScaleFactor);
    const ccColor4B normal = pagesIndicatorNormalColor_, selected = pagesIndicatorSelectedColor_;
    glColor4ub(normal.r, normal.g, normal.b, normal.a);
    for (int i = 0; i < total; ++i) {
        const CGPoint dot = pageIndicatorDotPosition(i);
        ccDrawPoint(dot);
    }
    glColor4ub(selected.r, selected.g, selected.b, selected.a);
    // The selected dot is drawn over its normal one. When looping, the current page can lie
    // outside the pages and is wrapped: with 4 pages, page -1 lights dot 3.
    ccDrawPoint(pageIndicatorDotPosition(loopItems_ ? getRelativePageForNum(currentScreen_) : currentScreen_));
    glPointSize(1);
    glDisable(GL_POINT_SMOOTH);
    if (!blendWasOn) glDisable(GL_BLEND);
    glBlendFunc(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDestination));
}

}  // namespace glimward
