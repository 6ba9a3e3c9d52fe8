#pragma once
// A two-state item made of two press-animated faces: off (shown after creation) and on. A touch on
// the off face calls the toggler's own callback (while isActive is still false), then turns it on;
// a touch on the on face calls back and leaves it on. Only the owner turns it off, with toggle(false).
#include "menus/CCMenuItem.h"
#include "CCMenuItemSpriteExtra.h"
#include "base/ccCreate.h"

namespace glimward {

class CCMenuItemToggler : public CCMenuItem, public CCMenuItemSpriteExtraDelegate {
public:
    // Autoreleased.
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemToggler* itemFromNormalSprite(CCNode* off, CCNode* on, NSObject* target, Selector selector) {
        auto* item = new CCMenuItemToggler();
        return ccAutoreleased(item, item->initFromNormalSprite(off, on, ccMenuInvocation(target, selector)));
    }
    bool initFromNormalSprite(CCNode* off, CCNode* on, const ccMenuInvocation& invocation);

    // Shows the face of the state and takes its size.
    void toggle(bool on);
    CCMenuItemSpriteExtra* activeItem() const { return isActive_ ? selectedButton_ : normalButton_; }

    void selected() override;
    void unselected() override;
    void activate() override;
    void setIsEnabled(bool enabled) override;

    void normalTouch() { toggle(true); }
    void selectedTouch() {}
    void onSelected() override;

    bool isActive() const { return isActive_; }
    CCMenuItemSpriteExtra* normalButton() const { return normalButton_; }
    CCMenuItemSpriteExtra* selectedButton() const { return selectedButton_; }
    CCMenuItemSpriteExtraDelegate* delegate() const { return delegate_; }
    void setDelegate(CCMenuItemSpriteExtraDelegate* delegate) { delegate_ = delegate; }

private:
    CCMenuItemSpriteExtra* normalButton_ = nullptr;    // a child
    CCMenuItemSpriteExtra* selectedButton_ = nullptr;  // a child
    bool isActive_ = false;
    CCMenuItemSpriteExtraDelegate* delegate_ = nullptr;  // not owned
};

}  // namespace glimward
