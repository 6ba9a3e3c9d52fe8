#pragma once
// A horizontal slider with a value from 0 to 1: a groove and a thumb that travels from x -100
// (value 0) to x 100 (value 1) in the slider's space. The thumb reports its value to the slider's
// target when it is let go, and on every move while live dragging is on. The owner passes its
// touches in: the slider asks the dispatcher for none of its own.
#include "nodes/CCLayer.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItemImage.h"

namespace glimward {

// The travel of the thumb: value = (x + 100) / 200.
constexpr float kSliderHalfTravel = 100;

// The slider's thumb: an image item whose x is the value; activating it calls the target with the
// thumb as sender.
class SliderThumb : public CCMenuItemImage {
public:
    // Autoreleased.
    static SliderThumb* thumbWithInvocation(const ccMenuInvocation& invocation);
    bool initThumbWithInvocation(const ccMenuInvocation& invocation);
    bool init() override { return initThumbWithInvocation(ccMenuInvocation()); }

    float value() const;
    // Not clamped: 1.5 puts the thumb at x 200.
    void setValue(float value);
};

// A menu of the thumb alone: a touch that starts on the thumb drags it along the groove, clamped
// to the travel.
class SliderTouchLogic : public CCMenu {
public:
    // Autoreleased.
    static SliderTouchLogic* touchLogicWithInvocation(const ccMenuInvocation& invocation);
    bool initWithInvocation(const ccMenuInvocation& invocation);
    bool init() override { return initWithInvocation(ccMenuInvocation()); }

    // Taken only when it starts on the thumb; it then moves the thumb at once.
    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;
    void ccTouchMoved(UITouch* touch, UIEvent* event) override;

    SliderThumb* thumb() const { return thumb_; }
    bool liveDragging() const { return liveDragging_; }
    void setLiveDragging(bool live) { liveDragging_ = live; }

private:
    SliderThumb* thumb_ = nullptr;  // the menu's only item
    bool liveDragging_ = true;
};

class Slider : public CCLayer {
public:
    // Autoreleased; the target's operation hears the thumb as sender.
    template <class C>
    static Slider* sliderWithTarget(NSObject* target, void (C::*selector)(NSObject*)) {
        return sliderWithInvocation(ccMenuInvocation(target, selector));
    }
    static Slider* sliderWithInvocation(const ccMenuInvocation& invocation);
    bool initWithInvocation(const ccMenuInvocation& invocation);

    SliderThumb* thumb() const;
    float value() const;
    void setValue(float value);
    bool liveDragging() const;
    void setLiveDragging(bool live);
    SliderTouchLogic* touchLogic() const { return touchLogic_; }

    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;
    void ccTouchMoved(UITouch* touch, UIEvent* event) override;
    void ccTouchEnded(UITouch* touch, UIEvent* event) override;
    void ccTouchCancelled(UITouch* touch, UIEvent* event) override;

private:
    SliderTouchLogic* touchLogic_ = nullptr;  // a child
};

}  // namespace glimward
