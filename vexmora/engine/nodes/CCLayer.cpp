/*
 * Implements the input layer. It sizes itself to the window at init and ties its touch,
 * accelerometer and keypad registrations to onEnter and onExit. The setters register or unregister
 * at once only while the layer runs; otherwise they only store the flag for the next enter.
 */
#include "CCLayer.h"

#include "CCAccelerometer.h"
#include "CCDirector.h"
#include "CCTouchDispatcher.h"

namespace engine {

CCLayer::CCLayer() {
    // With a centred anchor that is ignored for positioning, the position places the layer's
    // lower-left corner. For example, at position (0, 0) a 480 by 320 layer covers the window.
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_bIgnoreAnchorPointForPosition = true;
}

CCLayer::~CCLayer() = default;

CCLayer* CCLayer::create() {
    CCLayer* layer = new CCLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CCLayer::init() {
    CCDirector* director = CCDirector::sharedDirector();
    // Fails when there is no director, which makes create delete the layer and return null.
    if (!director)
        return false;
    setContentSize(director->getWinSize());
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

void CCLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addStandardDelegate(this, 0);
}

void CCLayer::setTouchEnabled(bool enabled) {
    if (m_bTouchEnabled == enabled)
        return;
    m_bTouchEnabled = enabled;
    // When the layer is not running, only the flag is stored, and onEnter or onExit acts on it
    // later.
    if (!isRunning())
        return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

void CCLayer::setKeypadEnabled(bool enabled) {
    if (m_bKeypadEnabled == enabled)
        return;
    m_bKeypadEnabled = enabled;
    if (!isRunning())
        return;
    CCKeypadDispatcher* keypad = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled)
        keypad->addDelegate(this);
    else
        keypad->removeDelegate(this);
}

void CCLayer::onEnter() {
    CCDirector* director = CCDirector::sharedDirector();
    // Registering before the children enter lets a child of equal priority be served first.
    if (m_bTouchEnabled)
        registerWithTouchDispatcher();
    CCNode::onEnter();
    // Unlike touches, the accelerometer and keypad are registered only after the children have
    // entered.
    if (m_bAccelerometerEnabled)
        director->getAccelerometer()->setDelegate(this);
    if (m_bKeypadEnabled)
        director->getKeypadDispatcher()->addDelegate(this);
}

// Sets the accelerometer delegate again once the entering transition has finished, before the
// children get their own finish callbacks.
void CCLayer::onEnterTransitionDidFinish() {
    if (m_bAccelerometerEnabled)
        CCDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
    CCNode::onEnterTransitionDidFinish();
}

// Every registration made by onEnter is undone before the base exit pauses this node and its
// subtree.
void CCLayer::onExit() {
    CCDirector* director = CCDirector::sharedDirector();
    if (m_bTouchEnabled)
        director->getTouchDispatcher()->removeDelegate(this);
    if (m_bAccelerometerEnabled)
        director->getAccelerometer()->setDelegate(nullptr);
    if (m_bKeypadEnabled)
        director->getKeypadDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

}  // namespace engine
