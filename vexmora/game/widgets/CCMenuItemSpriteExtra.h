#pragma once
// The game's button: a sprite menu item that grows with a bounce while pressed, shrinks back when
// released and plays a click sound when it fires.
#include "CCMenuItemSprite.h"

#include <string>

class CCMenuItemSpriteExtra : public engine::CCMenuItemSprite {
public:
    CCMenuItemSpriteExtra() = default;
    ~CCMenuItemSpriteExtra() override = default;

    // selectedSprite may be NULL; no disabled image is used.
    static CCMenuItemSpriteExtra* create(engine::CCNode* normalSprite, engine::CCNode* selectedSprite,
                                         engine::CCObject* target, engine::SEL_MenuHandler selector);
    bool initFromNormalSprite(engine::CCNode* normalSprite, engine::CCNode* selectedSprite, engine::CCObject* target,
                              engine::SEL_MenuHandler selector);

    // All three do nothing while the item is disabled.
    void activate() override;
    void selected() override;
    void unselected() override;

    virtual float scaleMultiplier() { return m_scaleMultiplier; }
    virtual void setScaleMultiplier(float value) { m_scaleMultiplier = value; }
    // Takes effect at the next activation or release.
    virtual float originalScale() { return m_originalScale; }
    virtual void setOriginalScale(float value) { m_originalScale = value; }
    virtual bool shouldAnimate() { return m_shouldAnimate; }
    virtual void setShouldAnimate(bool value) { m_shouldAnimate = value; }
    // When not animating, tints the normal image while pressed.
    virtual bool shouldDarken() { return m_shouldDarken; }
    virtual void setShouldDarken(bool value) { m_shouldDarken = value; }
    virtual float volume() { return m_volume; }
    virtual void setVolume(float value) { m_volume = value; }
    // NULL when silent. The name is copied.
    virtual const char* clickSound() { return m_hasClickSound ? m_clickSound.c_str() : nullptr; }
    virtual void setClickSound(const char* file);

    // Tag of the press and release animation, so a new one replaces the running one.
    static const int kPressActionTag = 0;

private:
    void runScaleAnimation(float duration, float scale);

    float m_scaleMultiplier = 0;
    float m_originalScale = 0;
    bool m_shouldAnimate = false;
    bool m_shouldDarken = false;
    float m_volume = 0;
    std::string m_clickSound;
    bool m_hasClickSound = false;
};

// An on/off switch: two button items, one per state, of which one is shown at a time.
class CCMenuItemToggler : public engine::CCMenuItem {
public:
    CCMenuItemToggler() = default;
    ~CCMenuItemToggler() override = default;

    static CCMenuItemToggler* itemFromNormalSprite(engine::CCNode* offSprite, engine::CCNode* onSprite,
                                                   engine::CCObject* target, engine::SEL_MenuHandler selector);
    bool initFromNormalSprite(engine::CCNode* offSprite, engine::CCNode* onSprite, engine::CCObject* target,
                              engine::SEL_MenuHandler selector);

    // The toggler's own target runs first, while isActive still tells the state before the tap.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    virtual CCMenuItemSpriteExtra* normalButton() { return m_normalButton; }
    virtual CCMenuItemSpriteExtra* selectedButton() { return m_selectedButton; }
    virtual bool isActive() { return m_active; }

    void normalTouch(engine::CCObject* sender);
    void selectedTouch(engine::CCObject* sender);
    // Shows a state directly (screens show a stored setting with it).
    void toggle(bool on);

private:
    CCMenuItemSpriteExtra* currentButton() { return m_active ? m_selectedButton : m_normalButton; }

    CCMenuItemSpriteExtra* m_normalButton = nullptr;
    CCMenuItemSpriteExtra* m_selectedButton = nullptr;
    bool m_active = false;
};
