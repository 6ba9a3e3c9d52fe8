#pragma once
// A button inside a table row: its image (a label or a sprite) centred on the button's position,
// served before the table (priority -128) and taking the touches it claims; it fires its
// (target, selector) on a release inside the image, and a cancelled touch lets go without firing.
// Stands in for a one-item menu until the menu classes are in.
#include "CCLayer.h"
#include "CCProtocols.h"

class CCTableCellButton : public engine::CCLayer {
public:
    // The target is not retained. Null image: a button nothing can press.
    static CCTableCellButton* create(engine::CCNode* image, engine::CCObject* target, engine::SEL_CallFuncO selector);

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // Tints the image when it takes colours.
    void setColor(const engine::ccColor3B& color);
    // A darkening button shows its image at (150, 150, 150) while pressed.
    void setShouldDarken(bool darken) { m_bShouldDarken = darken; }
    engine::CCNode* getImage() { return m_pImage; }
    bool isPressed() const { return m_bPressed; }

private:
    bool containsTouch(engine::CCTouch* touch);
    void press(bool pressed);

    engine::CCNode* m_pImage = nullptr;
    engine::CCObject* m_pTarget = nullptr;
    engine::SEL_CallFuncO m_pSelector = nullptr;
    engine::ccColor3B m_color = {255, 255, 255};
    bool m_bShouldDarken = false;
    bool m_bPressed = false;
};
