#pragma once
// Base of the level's modal popups until the widget kit's alert layer is in: a dimmed backdrop that
// takes every touch while shown and hands it to its button menu, an internal layer that pops in,
// and the scene it goes onto.
#include "CCLayerColor.h"

#include <climits>

namespace engine {
class CCScene;
}
class PlayMenu;

class PlayAlertLayer : public engine::CCLayerColor {
public:
    static constexpr int kAlertPriority = INT_MIN + 1;
    static constexpr int kAlertZOrder = 105;

    engine::CCLayer* getInternalLayer() { return internalLayer; }
    PlayMenu* getButtonMenu() { return buttonMenu; }
    void setTargetScene(engine::CCScene* scene) { targetScene = scene; }
    virtual void show();

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

protected:
    // The backdrop at its opacity, touch and keypad on, an empty internal layer and button menu.
    bool initAlert(unsigned char opacity);

    engine::CCLayer* internalLayer = nullptr;
    PlayMenu* buttonMenu = nullptr;
    engine::CCScene* targetScene = nullptr;

private:
    unsigned char backdropOpacity = 0;
    bool menuTracking = false;
};
