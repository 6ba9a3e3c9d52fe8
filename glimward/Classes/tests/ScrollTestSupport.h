#pragma once
// Fingers for the scroll and table tests: touches placed in GL points of the director's portrait
// 320 x 480 window and handed to one targeted delegate, with the event time given.
#include <vector>

#include "platform/CCTouchDelegateProtocol.h"
#include "platform/UITouch.h"

namespace glimward::test {

class Fingers {
public:
    explicit Fingers(CCTargetedTouchDelegate* target, float windowHeight = 480) : target_(target), height_(windowHeight) {}
    ~Fingers() {
        for (UITouch* t : touches_) t->release();
    }
    UITouch* down(float x, float y, double time = 0) {
        auto* t = new UITouch();
        touches_.push_back(t);
        t->setLocation(CGPoint{x, height_ - y});
        UIEvent event{time};
        claimed_ = target_->ccTouchBegan(t, &event);
        return t;
    }
    void move(UITouch* t, float x, float y, double time = 0) {
        t->moveTo(CGPoint{x, height_ - y});
        UIEvent event{time};
        target_->ccTouchMoved(t, &event);
    }
    void up(UITouch* t, double time = 0) {
        UIEvent event{time};
        target_->ccTouchEnded(t, &event);
    }
    bool claimed() const { return claimed_; }

private:
    CCTargetedTouchDelegate* target_;
    float height_;
    std::vector<UITouch*> touches_;
    bool claimed_ = false;
};

}  // namespace glimward::test
