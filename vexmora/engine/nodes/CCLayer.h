#pragma once
// The node that takes input: touches, the accelerometer and the back and menu keys. Its
// registrations follow its running state: made when it enters (or when a flag is switched on
// while it runs) and removed when it leaves.
#include "AccelerometerDispatcher.h"
#include "CCKeypadDispatcher.h"
#include "CCNode.h"
#include "CCTouchDelegate.h"

namespace engine {

class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    CCLayer();
    ~CCLayer() override;
    static CCLayer* create();
    static CCLayer* node() { return create(); }
    virtual bool init();

    // A plain layer claims every targeted touch; the rest do nothing until overridden.
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override { return true; }
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override {}
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override {}
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override {}
    void ccTouchesBegan(CCSet* touches, CCEvent* event) override {}
    void ccTouchesMoved(CCSet* touches, CCEvent* event) override {}
    void ccTouchesEnded(CCSet* touches, CCEvent* event) override {}
    void ccTouchesCancelled(CCSet* touches, CCEvent* event) override {}
    void didAccelerate(CCAcceleration* acceleration) override {}
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    // Standard delegate at priority 0; widgets override it to register as targeted delegates.
    virtual void registerWithTouchDispatcher();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    bool isTouchEnabled() const { return m_bTouchEnabled; }
    void setTouchEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }
    bool isKeypadEnabled() const { return m_bKeypadEnabled; }
    void setKeypadEnabled(bool enabled);

protected:
    bool m_bTouchEnabled = false;
    bool m_bAccelerometerEnabled = false;
    bool m_bKeypadEnabled = false;
};

}  // namespace engine
