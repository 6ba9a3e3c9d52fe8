/*
 * Implements the game's bouncing button and the on/off toggler built from two of them. A press
 * calls selected, which runs a bounce-eased scale up to scaleMultiplier times originalScale, or
 * tints the normal image when animation is off and darkening on. A release calls unselected, which
 * scales back. activate stops every running action, restores the scale, plays the click sound and
 * then calls the base item, which runs the callback. The toggler holds two such buttons as
 * children and passes its selected, unselected and activate calls to the one that matches
 * m_active. Each button's callback flips that state through toggle.
 */
#include "CCMenuItemSpriteExtra.h"

#include "CCActionEase.h"
#include "CCActionInterval.h"
#include "GameSoundManager.h"

using namespace engine;

namespace {

// Puts a button's image at its centre, anchored at its own centre.
void centreImage(CCNode* owner, CCNode* image) {
    image->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The image is placed where the world origin falls in the owner's node space; with the centre
    // anchor set above, the image's centre lands on that point.
    image->setPosition(owner->convertToNodeSpace(CCPointZero));
}

}  // namespace

CCMenuItemSpriteExtra* CCMenuItemSpriteExtra::create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                                     SEL_MenuHandler selector) {
    // A failed init frees the object at once, since it was never autoreleased. On success the
    // autorelease pool owns it, so callers must retain it or add it to a parent.
    CCMenuItemSpriteExtra* item = new CCMenuItemSpriteExtra();
    if (!item->initFromNormalSprite(normalSprite, selectedSprite, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItemSpriteExtra::initFromNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                                 SEL_MenuHandler selector) {
    // A null normal sprite fails before the base init runs, and no disabled image is ever passed
    // to the base.
    if (!normalSprite ||
        !CCMenuItemSprite::initFromNormalSprite(normalSprite, selectedSprite, nullptr, target, selector))
        return false;
    m_originalScale = 1.0f;
    const CCSize size = normalSprite->getContentSize();
    normalSprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The item's size is the sprite's scaled size: a 100x40 sprite at scale 0.5 gives a 50x20
    // item.
    setContentSize(CCSize(size.width * normalSprite->getScaleX(), size.height * normalSprite->getScaleY()));
    normalSprite->setPosition(convertToNodeSpace(CCPointZero));
    m_shouldAnimate = true;
    // The defaults are set only after the base init has succeeded.
    setClickSound("click05.caf");
    m_volume = 0.6f;
    m_scaleMultiplier = 1.26f;
    return true;
}

void CCMenuItemSpriteExtra::setClickSound(const char* file) {
    // A null name turns the sound off through the flag alone. Any other name is copied, so the
    // caller's buffer need not outlive the call.
    m_hasClickSound = file != nullptr;
    m_clickSound = file ? file : "";
}

void CCMenuItemSpriteExtra::runScaleAnimation(float duration, float scale) {
    // Stopping the tagged action first lets a release cut a press bounce short instead of two
    // scales fighting. Actions with other tags keep running.
    stopActionByTag(kPressActionTag);
    CCAction* action = CCEaseBounceOut::create(CCScaleTo::create(duration, scale));
    action->setTag(kPressActionTag);
    runAction(action);
}

void CCMenuItemSpriteExtra::selected() {
    if (!isEnabled()) return;
    CCMenuItemSprite::selected();
    if (m_shouldAnimate) {
        // With the defaults the target is 1.26 x 1.0 = 1.26, reached in 0.3 s.
        runScaleAnimation(0.3f, m_scaleMultiplier * m_originalScale);
    } else if (m_shouldDarken) {
        // The tint is applied only when the normal image takes colours; other nodes are left
        // unchanged.
        if (CCRGBAProtocol* image = dynamic_cast<CCRGBAProtocol*>(getNormalImage()))
            image->setColor(ccColor3B{200, 200, 200});
    }
}

void CCMenuItemSpriteExtra::unselected() {
    if (!isEnabled()) return;
    CCMenuItemSprite::unselected();
    if (m_shouldAnimate) {
        runScaleAnimation(0.4f, m_originalScale);
    } else if (m_shouldDarken) {
        if (CCRGBAProtocol* image = dynamic_cast<CCRGBAProtocol*>(getNormalImage()))
            image->setColor(ccColor3B{255, 255, 255});
    }
}

void CCMenuItemSpriteExtra::activate() {
    if (!isEnabled()) return;
    // Every action is stopped here, not just the tagged bounce, so the button is back at its
    // original scale before the callback runs.
    stopAllActions();
    setScale(m_originalScale);
    if (m_hasClickSound) GameSoundManager::sharedManager()->playEffect(m_clickSound.c_str(), 1.0f, 0.0f, m_volume);
    CCMenuItemSprite::activate();
}

CCMenuItemToggler* CCMenuItemToggler::itemFromNormalSprite(CCNode* offSprite, CCNode* onSprite, CCObject* target,
                                                           SEL_MenuHandler selector) {
    CCMenuItemToggler* item = new CCMenuItemToggler();
    if (!item->initFromNormalSprite(offSprite, onSprite, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItemToggler::initFromNormalSprite(CCNode* offSprite, CCNode* onSprite, CCObject* target,
                                             SEL_MenuHandler selector) {
    // The toggler keeps its own target and selector. The two buttons call back into the toggler,
    // not into that target.
    if (!initWithTarget(target, selector)) return false;
    m_normalButton =
        CCMenuItemSpriteExtra::create(offSprite, nullptr, this, menu_selector(CCMenuItemToggler::normalTouch));
    m_selectedButton =
        CCMenuItemSpriteExtra::create(onSprite, nullptr, this, menu_selector(CCMenuItemToggler::selectedTouch));
    // If either create fails, init fails. A button that was created is autoreleased and never
    // added.
    if (!m_normalButton || !m_selectedButton) return false;
    addChild(m_normalButton);
    addChild(m_selectedButton);
    for (CCMenuItemSpriteExtra* button : {m_normalButton, m_selectedButton})
        centreImage(button, button->getNormalImage());
    // The toggler starts off, which also sizes it to the off button.
    toggle(false);
    return true;
}

// Tapping the visible off button turns the switch on, and tapping the on button turns it off.
void CCMenuItemToggler::normalTouch(CCObject*) { toggle(true); }

void CCMenuItemToggler::selectedTouch(CCObject*) { toggle(false); }

void CCMenuItemToggler::toggle(bool on) {
    m_active = on;
    m_normalButton->setVisible(!on);
    m_selectedButton->setVisible(on);
    // The size follows the shown button, and both buttons are placed at its centre. Images of
    // different sizes therefore stay centred on the toggler when it switches.
    const CCSize size = currentButton()->getContentSize();
    setContentSize(size);
    const CCPoint centre(size.width * 0.5f, size.height * 0.5f);
    m_normalButton->setPosition(centre);
    m_selectedButton->setPosition(centre);
}

void CCMenuItemToggler::selected() {
    CCMenuItem::selected();
    // Only the visible button gets the press, so only it bounces or darkens.
    currentButton()->selected();
}

void CCMenuItemToggler::unselected() {
    CCMenuItem::unselected();
    currentButton()->unselected();
}

void CCMenuItemToggler::activate() {
    // The toggler's own callback may drop it from the menu; keep it until the state has flipped.
    retain();
    // The base activate runs the toggler's own callback first. Then the shown button's activate
    // plays its click and calls normalTouch or selectedTouch, which flips m_active.
    CCMenuItem::activate();
    currentButton()->activate();
    release();
}

void CCMenuItemToggler::setEnabled(bool enabled) {
    CCMenuItem::setEnabled(enabled);
    // Both buttons follow the toggler, because their own activate, selected and unselected return
    // early while disabled.
    m_normalButton->setEnabled(enabled);
    m_selectedButton->setEnabled(enabled);
}
