/*
 * Builds a two-state item from two CCMenuItemSpriteExtra faces, both kept as its children. The
 * toggler forwards selected, unselected and activate to whichever face is shown, so that face
 * animates and runs its own callback. The off face's callback, normalTouch, switches the toggler
 * on. Each face reports presses to this object as its delegate, and it passes them on to its own
 * delegate.
 */
#include "CCMenuItemToggler.h"

namespace glimward {

bool CCMenuItemToggler::initFromNormalSprite(CCNode* off, CCNode* on, const ccMenuInvocation& invocation) {
    if (!CCMenuItem::initWithInvocation(invocation)) return false;
    normalButton_ = CCMenuItemSpriteExtra::itemFromNormalSprite(off, nullptr, this, &CCMenuItemToggler::normalTouch);
    selectedButton_ =
        CCMenuItemSpriteExtra::itemFromNormalSprite(on, nullptr, this, &CCMenuItemToggler::selectedTouch);
    // If either face fails to build, init fails before anything is added.
    if (!normalButton_ || !selectedButton_) return false;
    for (CCMenuItemSpriteExtra* face : {normalButton_, selectedButton_}) {
        addChild(face);
        face->setDelegate(this);
    }
    // Starts off, which shows the off face and sizes the item to it.
    toggle(false);
    return true;
}

void CCMenuItemToggler::toggle(bool on) {
    isActive_ = on;
    normalButton_->setVisible(!on);
    selectedButton_->setVisible(on);
    // The item takes the shown face's size, and both faces are centred in it, so the touch area
    // matches the visible face.
    const CGSize size = activeItem()->contentSize();
    setContentSize(size);
    const CGPoint centre{size.width / 2, size.height / 2};
    normalButton_->setPosition(centre);
    selectedButton_->setPosition(centre);
}

void CCMenuItemToggler::selected() {
    CCMenuItem::selected();
    activeItem()->selected();
}

void CCMenuItemToggler::unselected() {
    CCMenuItem::unselected();
    activeItem()->unselected();
}

void CCMenuItemToggler::activate() {
    // The base callback runs first, while isActive_ still holds the old state; only then does the
    // face's activate run, which for the off face calls normalTouch and turns the toggler on.
    CCMenuItem::activate();
    activeItem()->activate();
}

void CCMenuItemToggler::setIsEnabled(bool enabled) {
    CCMenuItem::setIsEnabled(enabled);
    // The base init enables the item before the faces exist.
    if (normalButton_) normalButton_->setIsEnabled(enabled);
    if (selectedButton_) selectedButton_->setIsEnabled(enabled);
}

void CCMenuItemToggler::onSelected() {
    if (delegate_) delegate_->onSelected();
}

}  // namespace glimward
