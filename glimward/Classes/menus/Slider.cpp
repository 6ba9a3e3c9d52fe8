/*
 * Makes a horizontal slider from a layer holding an optional groove and a one-item menu whose item
 * is the thumb. The owner hands single touches to the Slider, which passes them to the menu; the
 * menu clamps the thumb's x to the travel and, while live dragging, fires the thumb's invocation
 * on every move. The value is the thumb's x mapped linearly onto 0 to 1.
 */
#include "Slider.h"

#include <algorithm>

#include "sprites/CCSprite.h"
#include "platform/UITouch.h"
#include "base/ccCreate.h"

namespace glimward {

// ---- thumb ----

SliderThumb* SliderThumb::thumbWithInvocation(const ccMenuInvocation& invocation) {
    auto* thumb = new SliderThumb();
    return ccAutoreleased(thumb, thumb->initThumbWithInvocation(invocation));
}

bool SliderThumb::initThumbWithInvocation(const ccMenuInvocation& invocation) {
    return initFromNormalImage("sliderthumb.png", "sliderthumbsel.png", std::string(), invocation);
}

// An x of minus half the travel gives 0, 0 gives 0.5 and plus half gives 1; setValue is its
// inverse and does not clamp.
float SliderThumb::value() const { return (position().x + kSliderHalfTravel) / (2 * kSliderHalfTravel); }

void SliderThumb::setValue(float value) {
    setPosition(CGPointMake(value * 2 * kSliderHalfTravel - kSliderHalfTravel, position().y));
}

// ---- touch logic ----

SliderTouchLogic* SliderTouchLogic::touchLogicWithInvocation(const ccMenuInvocation& invocation) {
    auto* logic = new SliderTouchLogic();
    return ccAutoreleased(logic, logic->initWithInvocation(invocation));
}

bool SliderTouchLogic::initWithInvocation(const ccMenuInvocation& invocation) {
    if (!initWithItems({})) return false;
    setPosition(CGPointZero);
    // On by default, so every move reports a value.
    liveDragging_ = true;
    thumb_ = SliderThumb::thumbWithInvocation(invocation);
    if (!thumb_) return false;
    addChild(thumb_, 0);
    return true;
}

bool SliderTouchLogic::ccTouchBegan(UITouch* touch, UIEvent* event) {
    // The menu only claims a touch that lands on its item, the thumb; a claimed touch then jumps
    // the thumb to the finger at once.
    if (!CCMenu::ccTouchBegan(touch, event)) return false;
    ccTouchMoved(touch, event);
    return true;
}

void SliderTouchLogic::ccTouchMoved(UITouch* touch, UIEvent*) {
    const CGPoint at = convertTouchToNodeSpace(touch);
    // y is pinned at 0, so the thumb only slides sideways.
    const float x = std::clamp(at.x, -kSliderHalfTravel, kSliderHalfTravel);
    thumb_->setPosition(CGPointMake(x, 0));
    if (liveDragging_) thumb_->activate();
}

// ---- slider ----

Slider* Slider::sliderWithInvocation(const ccMenuInvocation& invocation) {
    auto* slider = new Slider();
    return ccAutoreleased(slider, slider->initWithInvocation(invocation));
}

bool Slider::initWithInvocation(const ccMenuInvocation& invocation) {
    if (!CCLayer::init()) return false;
    touchLogic_ = SliderTouchLogic::touchLogicWithInvocation(invocation);
    if (!touchLogic_) return false;
    // The owner passes the touches in; the menu inside must not take them on its own as well.
    touchLogic_->setIsTouchEnabled(false);
    // A missing groove picture leaves a slider without it; added before the menu, the groove draws
    // beneath the thumb.
    if (CCSprite* groove = CCSprite::spriteWithFile("slidergroove.png")) addChild(groove);
    addChild(touchLogic_);
    return true;
}

SliderThumb* Slider::thumb() const { return touchLogic_->thumb(); }
float Slider::value() const { return thumb()->value(); }
void Slider::setValue(float value) { thumb()->setValue(value); }
bool Slider::liveDragging() const { return touchLogic_->liveDragging(); }
void Slider::setLiveDragging(bool live) { touchLogic_->setLiveDragging(live); }

// The menu's answer tells the owner whether this touch belongs to the slider.
bool Slider::ccTouchBegan(UITouch* touch, UIEvent* event) { return touchLogic_->ccTouchBegan(touch, event); }
void Slider::ccTouchMoved(UITouch* touch, UIEvent* event) { touchLogic_->ccTouchMoved(touch, event); }
void Slider::ccTouchEnded(UITouch* touch, UIEvent* event) { touchLogic_->ccTouchEnded(touch, event); }
void Slider::ccTouchCancelled(UITouch* touch, UIEvent* event) { touchLogic_->ccTouchCancelled(touch, event); }

}  // namespace glimward
