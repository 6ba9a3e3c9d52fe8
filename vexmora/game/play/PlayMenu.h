#pragma once
// The level's buttons until the engine's menus are in: a button is a node showing a sprite that
// calls its target with itself when released; the menu takes the touches on its buttons before
// the board does (menu priority), tracks one touch and can be switched off as a whole.
#include "CCLayer.h"

namespace engine {
class CCSprite;
}

class PlayMenuItem : public engine::CCNode {
public:
    // Null when the sprite is null.
    static PlayMenuItem* create(engine::CCSprite* sprite, engine::CCObject* target, engine::SEL_CallFuncO selector);
    engine::CCSprite* getSprite() { return sprite; }
    // Dark while pressed, for the palette.
    void setShouldDarken(bool value) { darken = value; }
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    void selected();
    void unselected();
    void activate();
    bool containsWorldPoint(const engine::CCPoint& world);

private:
    engine::CCSprite* sprite = nullptr;
    engine::CCObject* target = nullptr;
    engine::SEL_CallFuncO handler = nullptr;
    bool darken = false;
    bool enabled = true;
};

class PlayMenu : public engine::CCLayer {
public:
    static constexpr int kMenuPriority = -128;

    static PlayMenu* create();
    bool init() override;
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    // Owners that take every touch themselves (popups) forward them here and keep it unregistered.
    void setRegistersItself(bool value) { registersItself = value; }

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;
    void onExit() override;

private:
    PlayMenuItem* itemForTouch(engine::CCTouch* touch);
    bool hiddenByAncestor();

    PlayMenuItem* tracked = nullptr;
    bool enabled = true;
    bool registersItself = true;
};
