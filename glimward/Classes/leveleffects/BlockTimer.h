#pragma once
// A timer block ("BlockTimer"): on activation shows a countdown ring; when it runs out it calls
// its finish group and shrinks away. Each activation or resume restarts the count from 100.
#include "Block.h"
#include "platform/PlistValue.h"

namespace glimward {

class MVTimerObject;

class BlockTimer : public Block {
public:
    // Autoreleased; null (logged) when the ring cannot be made.
    static BlockTimer* createBlockTimer(const platform::PlistValue& element);
    bool initBlockTimer(const platform::PlistValue& element);

    void activateObject(int callType) override;
    void resumeObject(int callType) override { activateObject(callType); }
    void startTimer();
    void timerFinished();
    void hideTimer();
    void playIntroAnimation();
    void playOutroAnimation();
    void setWidthAndHeight() override;

    MVTimerObject* timer() const { return timer_; }
    const std::string& finishGroup() const { return finishGroup_; }

private:
    MVTimerObject* timer_ = nullptr;  // a child
    float timerDuration_ = 0;
    std::string finishGroup_;
};

}  // namespace glimward
