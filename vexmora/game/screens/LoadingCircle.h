#pragma once
// The modal spinner put over the running scene while the game waits for the platform. With its
// touch flag on it swallows every touch before any other handler; its dim background shows only
// when `fade` is set.
#include "CCLayerColor.h"

namespace engine {
class CCSprite;
}

class LoadingCircle : public engine::CCLayerColor {
public:
    static constexpr int kTouchPriority = -2147483647;
    static constexpr int kZOrder = 105;

    static LoadingCircle* create();
    bool init() override;

    void draw() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override { return true; }
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override {}
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override {}
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override {}
    void registerWithTouchDispatcher() override;

    virtual engine::CCSprite* getCircleSprite() { return circleSprite; }
    virtual engine::CCNode* getParentLayer() { return parentLayer; }
    virtual void setParentLayer(engine::CCNode* layer) { parentLayer = layer; }
    virtual bool getFade() { return fade; }
    virtual void setFade(bool value) { fade = value; }

    // Adds itself to the parent layer (or the running scene) and fades in while spinning.
    void show();
    // Fades out from wherever the fade-in got to, then leaves its parent.
    void fadeAndRemove();

private:
    void removeSelf() { removeFromParentAndCleanup(true); }

    engine::CCSprite* circleSprite = nullptr;
    engine::CCNode* parentLayer = nullptr;
    bool fade = false;
};
