#pragma once
// The game's standard button: a sprite menu item that grows to 1.26 times its resting scale with
// a bounce while pressed (0.3 s) and bounces back when released (0.4 s). Both animations carry
// action tag 0, so each cuts the other short; activation snaps to the resting scale first. The
// item plays no sound: the click sound and volume are only kept for callers.
#include <string>

#include "menus/CCMenuItemSprite.h"

namespace glimward {

// Told when a button is pressed (also a disabled one).
class CCMenuItemSpriteExtraDelegate {
public:
    virtual ~CCMenuItemSpriteExtraDelegate() = default;
    virtual void onSelected() = 0;
};

class CCMenuItemSpriteExtra : public CCMenuItemSprite {
public:
    static constexpr float kPressScale = 1.26f;
    static constexpr float kPressDuration = 0.3f;
    static constexpr float kReleaseDuration = 0.4f;
    static constexpr int kPressActionTag = 0;

    // Autoreleased; selected and disabled may be null.
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemSpriteExtra* itemFromNormalSprite(CCNode* normal, CCNode* selected, NSObject* target,
                                                       Selector selector) {
        return itemFromNormalSprite(normal, selected, nullptr, target, selector);
    }
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemSpriteExtra* itemFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                       NSObject* target, Selector selector) {
        auto* item = new CCMenuItemSpriteExtra();
        return ccAutoreleased(
            item, item->initFromNormalSprite(normal, selected, disabled, ccMenuInvocation(target, selector)));
    }

    using CCMenuItemSprite::initFromNormalSprite;
    bool initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                              const ccMenuInvocation& invocation) override;
    bool initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, ccMenuItemBlock block) override;

    void selected() override;
    void unselected() override;
    void activate() override;
    void resetMenuItemEffects();

    float originalScale() const { return originalScale_; }
    void setOriginalScale(float scale) { originalScale_ = scale; }
    bool shouldAnimate() const { return shouldAnimate_; }
    void setShouldAnimate(bool animate) { shouldAnimate_ = animate; }
    const std::string& clickSound() const { return clickSound_; }
    void setClickSound(const std::string& sound) { clickSound_ = sound; }
    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }
    CCMenuItemSpriteExtraDelegate* delegate() const { return delegate_; }
    void setDelegate(CCMenuItemSpriteExtraDelegate* delegate) { delegate_ = delegate; }

private:
    void setUpExtra();
    void runScale(float duration, float scale);

    float originalScale_ = 1.0f;
    bool shouldAnimate_ = true;
    std::string clickSound_;
    float volume_ = 0.6f;
    CCMenuItemSpriteExtraDelegate* delegate_ = nullptr;  // not owned
};

}  // namespace glimward
