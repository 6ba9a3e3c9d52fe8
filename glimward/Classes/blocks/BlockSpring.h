#pragma once
// A platform that travels to its target while the player rides it and back when the player leaves.
// Travel times are the full durations times the share of the distance left; a flip during a travel
// reverses it after switchDelay, or, for an uninterruptible travel, waits for its end.
#include <string>

#include "BlockStateReactive.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCActionInterval;

// Action tags of the spring.
enum SpringActionTag { kTagSpringTravel = 0, kTagSpringReversal = 1 };

// The share of a full travel time a move of `left` out of `full` points takes; 0 when the two
// positions coincide.
float travelTime(float fullDuration, float left, float full);

class BlockSpring : public BlockStateReactive {
public:
    // Autoreleased; null (one log line) when "texture" names no frame.
    static BlockSpring* createBlockSpring(const platform::PlistValue& element);
    bool initBlockSpring(const platform::PlistValue& element);
    // A carrier: the player who lands on it rides it.
    void setCustomVariables() override { setM_pID(-1); }

    // Pressed while the player rides it.
    void periodicUpdate() override;
    void reactToSwitchState() override;
    void moveSpringBlock();
    CCActionInterval* getMoveAction(bool towardsTarget);
    void moveFinished();

    CGPoint targetPos() const { return targetPos_; }
    bool isIdle() const { return isIdle_; }
    bool switchQueued() const { return switchQueued_; }
    bool activeMove() const { return activeMove_; }

private:
    CGPoint targetPos_;
    float durationON_ = 0, durationOFF_ = 0;
    float switchDelay_ = 0, startDelay_ = 0, endDelay_ = 0;
    bool dontInterruptON_ = false, dontInterruptOFF_ = false;
    std::string easingON_, easingOFF_;
    bool switchQueued_ = false;
    bool isIdle_ = true;
    bool activeMove_ = false;
};

}  // namespace glimward
