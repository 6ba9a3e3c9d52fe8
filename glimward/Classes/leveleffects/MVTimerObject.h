#pragma once
// A countdown ring: an outer circle with a radial progress timer inside whose colour runs from
// green to red, grey once it runs out. The countdown ignores the time warp.
#include "actions/CCActionInstant.h"
#include "sprites/CCSprite.h"

namespace glimward {

class CCProgressTimer;

class MVTimerObject : public CCSprite {
public:
    // Autoreleased; null (logged) when the ring pictures are missing.
    static MVTimerObject* createTimerObject();
    bool initTimerObject();

    // Restarts from 100, then calls target->selector when the ring reaches 0.
    template <class T>
    void startTimerWithDuration(float duration, T* target, void (T::*selector)()) {
        startCountdown(duration, CCCallFunc::actionWithTarget<T>(target, selector));
    }
    // The colour follows each whole percentage; 0 shows a full grey ring.
    void setPercentage(float percentage);
    float percentage() const;
    bool setValueForKey(const std::string& key, float value) override;
    void setOpacity(uint8_t opacity) override;
    CCProgressTimer* progressTimer() const { return progressTimer_; }

private:
    void startCountdown(float duration, CCFiniteTimeAction* done);
    void colourRing(uint8_t r, uint8_t g, uint8_t b);

    CCProgressTimer* progressTimer_ = nullptr;  // a child
    int lastPercentage_ = -1;
};

}  // namespace glimward
